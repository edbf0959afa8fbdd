// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/test_log.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace verzant::history {

QString TopicOfWork(const QStringList& titleTopics, const QStringList& tickedTopics)
{
    for (const QString& topic : titleTopics)
        if (tickedTopics.contains(topic))
            return topic;
    return titleTopics.isEmpty() ? QString() : titleTopics.constFirst();
}

QString LoginName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

void TestLog::Begin(const Start& start)
{
    test_ = FinishedTest{};
    test_.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test_.started = QDateTime::currentDateTimeUtc();
    test_.userName = LoginName();
    test_.databasePath = start.databasePath;
    test_.databaseRecords = start.databaseRecords;
    test_.mode = start.mode;
    test_.clockOn = start.clockOn;
    test_.topics = start.topics;
    test_.worksInTest = start.worksInTest;
    running_ = true;
}

void TestLog::AddAnswer(int number, const QString& title, const QString& surname, const QString& firstName, bool good,
                        bool firstNameWrong, const QString& correctAuthors, const QStringList& titleTopics)
{
    WorkOutcome outcome = WorkOutcome::Wrong;
    if (good)
        outcome = WorkOutcome::Good;
    else if (firstNameWrong)
        outcome = WorkOutcome::FirstNameWrong;
    else if (surname.trimmed().isEmpty())
        outcome = WorkOutcome::NotAnswered;
    test_.works.push_back(WorkAnswer{number, title, surname, firstName, outcome, correctAuthors,
                                     TopicOfWork(titleTopics, test_.topics)});
}

void TestLog::AddSkipped(int number, const QString& title, const QString& correctAuthors,
                         const QStringList& titleTopics)
{
    test_.works.push_back(WorkAnswer{number, title, {}, {}, WorkOutcome::Skipped, correctAuthors,
                                     TopicOfWork(titleTopics, test_.topics)});
}

void TestLog::AddNotAnswered(int number, const QString& title, const QString& correctAuthors,
                             const QStringList& titleTopics)
{
    test_.works.push_back(WorkAnswer{number, title, {}, {}, WorkOutcome::NotAnswered, correctAuthors,
                                     TopicOfWork(titleTopics, test_.topics)});
}

FinishedTest TestLog::Finish(const Result& result)
{
    test_.ended = QDateTime::currentDateTimeUtc();
    test_.end = result.end;
    test_.good = result.good;
    test_.bad = result.bad;
    test_.skipped = result.skipped;
    test_.percentage = result.percentage;
    test_.grade = result.grade;
    running_ = false;
    // A real-mode test judges its answers at the end, after the works
    // skipped on the way.
    std::stable_sort(test_.works.begin(), test_.works.end(),
                     [](const WorkAnswer& a, const WorkAnswer& b) { return a.number < b.number; });
    FinishedTest finished = std::move(test_);
    test_ = FinishedTest{};
    return finished;
}

} // namespace verzant::history
