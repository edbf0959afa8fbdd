// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"

#include <QString>
#include <QStringList>

namespace verzant::history {

// Collects the record of the running test as its works are judged, so that
// the window only reports what happened and hands over the finished record.
class TestLog {
public:
    struct Start {
        TestMode mode = TestMode::Classic;
        bool clockOn = false;
        QStringList topics;
        QString databasePath;
        int databaseRecords = 0;
        int worksInTest = 0;
    };
    // A new test: a fresh id, the start time now, the user's login name.
    void Begin(const Start& start);
    bool running() const { return running_; }

    // A judged answer; an empty surname counts as not answered. titleTopics
    // are the topics the title's records stand in (see TopicOfWork).
    void AddAnswer(int number, const QString& title, const QString& surname, const QString& firstName, bool good,
                   bool firstNameWrong, const QString& correctAuthors, const QStringList& titleTopics);
    void AddSkipped(int number, const QString& title, const QString& correctAuthors, const QStringList& titleTopics);
    // A work on screen that the end left without an answer.
    void AddNotAnswered(int number, const QString& title, const QString& correctAuthors,
                        const QStringList& titleTopics);

    struct Result {
        TestEnd end = TestEnd::LastWork;
        int good = 0;
        int bad = 0;
        int skipped = 0;
        QString percentage;
        int grade = 0;
    };
    // The finished record, ended now, its works in the order of the test
    // (a work skipped before the one asked under its number); the log is
    // then empty until the next Begin, so that a test is handed over once.
    FinishedTest Finish(const Result& result);

private:
    FinishedTest test_;
    bool running_ = false;
};

// The topic a work of the test was asked from: of the topics its title
// stands in, the first one the test ticked (the works are drawn from those
// alone), else the first one; empty when the title stands in none.
QString TopicOfWork(const QStringList& titleTopics, const QStringList& tickedTopics);

// The login name of the user running the program.
QString LoginName();

} // namespace verzant::history
