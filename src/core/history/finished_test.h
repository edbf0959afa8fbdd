// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the history keeps of one evaluated test: the record the main window
// hands over at the evaluation, the local history stores, the practice boxes
// learn from and the school's server receives.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace verzant::history {

// How one work of a test ended. The stored names (OutcomeName) are part of
// the history file, the CSV export and the server's payload: never rename them.
enum class WorkOutcome { Good, FirstNameWrong, Wrong, Skipped, NotAnswered };

// Which kind of test it was. Practice is a classic test over the works due
// for practice (or the misses of the test before).
enum class TestMode { Classic, Real, Practice };

// What ended the test.
enum class TestEnd {
    LastWork,        // the last work was answered
    Clock,           // the time limit ran out
    EndButton,       // "Konec testu"
    ProgramClosed,   // the window was closed or the session ended
    DatabaseChanged, // works vanished from the works database, or the draw found no further work
};

struct WorkAnswer {
    int number = 0; // 1-based position in the test
    QString title;
    QString surname;   // as given
    QString firstName; // as given
    WorkOutcome outcome = WorkOutcome::NotAnswered;
    // The correct authors exactly as the results window writes them.
    QString correctAuthors;
    // The topic the work was asked from; empty when it is not known (an
    // answer recorded before topics were kept, its title in several topics).
    QString topic = {};
};

struct FinishedTest {
    QString id; // random UUID, without braces
    QDateTime started; // UTC
    QDateTime ended;   // UTC
    QString userName;
    QString databasePath;
    int databaseRecords = 0;
    TestMode mode = TestMode::Classic;
    bool clockOn = false;
    QStringList topics;
    int worksInTest = 0; // works the test asked about (20, or fewer in a practice test)
    int good = 0;
    int bad = 0;
    int skipped = 0;
    QString percentage; // as shown, e.g. "85.0 %"
    int grade = 0;      // 1..5 as shown
    TestEnd end = TestEnd::LastWork;
    std::vector<WorkAnswer> works;
    // The version of the school's published works database the test was
    // drawn from; none for any other works database.
    std::optional<int> databaseVersion = {};
};

// Stable names used in files and payloads: "good", "first_name_wrong",
// "wrong", "skipped", "not_answered"; "classic", "real", "practice";
// "last_work", "clock", "end_button", "program_closed", "database_changed".
QString OutcomeName(WorkOutcome outcome);
QString ModeName(TestMode mode);
QString EndName(TestEnd end);
std::optional<WorkOutcome> OutcomeFromName(const QString& name);
std::optional<TestMode> ModeFromName(const QString& name);
std::optional<TestEnd> EndFromName(const QString& name);

// The one JSON form of a finished test, with the stable names above and UTC
// times in ISO 8601 with milliseconds: the school's payload and the file of
// tests not yet saved both write it.
QJsonObject JsonOf(const FinishedTest& test);

// Whether a work counts as missed for practice (everything but Good).
inline bool IsMiss(WorkOutcome outcome) { return outcome != WorkOutcome::Good; }

} // namespace verzant::history
