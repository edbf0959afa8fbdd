// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The history file: every evaluated test with its works, in SQLite through
// Qt SQL. The file also holds the practice boxes (`boxes`) and the outbox of
// the school's server (`outbox`); their owners fill them through record steps
// (AddRecordStep) and their own queries on database().
//
// Tables of schema version 5 (PRAGMA user_version = 5); times are UTC,
// ISO 8601 ("2026-12-16T14:05:12Z"):
//   tests(id TEXT PRIMARY KEY, started, ended, user_name, database_path,
//         database_records, mode, clock_on, topics, works_in_test, good, bad,
//         skipped, percentage, percent, grade, ended_by)
//   answers(test_id -> tests.id ON DELETE CASCADE, number, title, surname,
//           first_name, outcome, correct_authors, topic)
//   topic_results(topic, test_id -> tests.id ON DELETE CASCADE, asked, good;
//                 PRIMARY KEY (topic, test_id)): each test's answers by topic,
//                 the works asked (skipped ones are not) and those answered well
//   missed_works(title PRIMARY KEY, misses, latest -> answers.rowid): the
//                 answers other than good of each title, and its latest one
//   boxes(user_name, title, box 1..5, due yyyy-MM-dd; PRIMARY KEY (user_name, title))
//   outbox(test_id -> tests.id ON DELETE CASCADE, queued_at, attempts,
//          last_error, rejected)
//   exam_list, exam_plan: the student's list for the oral exam (version 4;
//          exam_list/list_store.h)
//   mock_exams(id TEXT PRIMARY KEY, user_name, title, authors, drawn, day
//              yyyy-MM-dd (local), parts (keys, "\n" between them),
//              parts_total, preparation_seconds, exam_seconds, ended or NULL):
//              the rehearsals of the oral exam (version 5)
// `topics` holds the ticked topics' names, one a line ("\n" between them);
// `mode`, `ended_by` and `outcome` hold the stable names of finished_test.h;
// an answer's `topic` is the name of its work's topic, '' when not known
// (version 2 added it; older answers got the topic their title alone stands
// in, in the works database found when the file was brought to version 2).

#include "history/finished_test.h"
#include "text/file_error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QSqlError;
struct sqlite3;

namespace verzant::history {

// The schema version this program writes.
inline constexpr int kSchemaVersion = 5;

// "historie.sqlite"
QString HistoryFileName();

// A work answered wrong or skipped, with how often and the last such answer.
struct MissedWork {
    QString title;
    int misses = 0;
    QString lastSurname;
    QString lastFirstName;
    WorkOutcome lastOutcome = WorkOutcome::Wrong;
    QString correctAuthors; // as the last miss showed them
};

// The success in one topic: its works' good answers out of its works asked
// (skipped works were replaced by others, so they are not counted), over
// every test that asked one. An empty topic gathers the answers whose topic
// is not known.
struct TopicSuccess {
    QString topic;
    int tests = 0; // tests that asked a work of the topic
    int good = 0;
    int works = 0;
    double percent() const { return works > 0 ? 100.0 * good / works : 0.0; }
};

// The topic of each title that stands in exactly one topic of the works
// database; asked only when an older file's answers need their topics.
using TitleTopics = std::function<QHash<QString, QString>()>;

// What the history window's table and chart show of a test.
struct TestSummary {
    QString id;
    qint64 started = 0; // seconds since the epoch
    qint64 ended = 0;
    TestMode mode = TestMode::Classic;
    QString topics; // the ticked topics' names, ", " between them
    int good = 0;
    int bad = 0;
    QString percentage; // as shown
    double percent = 0;
    int grade = 0;
};

struct HistoryOptions {
    // How long a write waits for another copy of the program to finish its own.
    int busyTimeoutMs = 5000;
    // Whether the opening checks the file (header and integrity check). Only
    // a file checked by this run already, on another connection, goes without.
    bool check = true;
    // A write found the file damaged: it is set aside without a check.
    bool knownDamaged = false;
    // For the answers of a file of schema version 1.
    TitleTopics titleTopics = {};
};

// A write or read that found the file damaged (SQLite's "corrupt" or "not a
// database"): the caller opens it anew with knownDamaged to set it aside.
class DamagedHistoryError : public FileError {
public:
    using FileError::FileError;
};

// A write that found the file locked by another connection for longer than
// the busy timeout: trying again later may succeed.
class HistoryBusyError : public FileError {
public:
    using FileError::FileError;
};

// One open history file. Widget-free; each instance has its own named
// database connection, so a worker thread can open its own instance (an
// instance is used by the thread that made it). Every error is thrown as
// verzant::FileError naming the file and the reason in Czech.
class HistoryStore {
public:
    // Opens the file, creating it and its folder's missing file when needed,
    // and brings its schema up to kSchemaVersion. A file that is not an SQLite
    // database, fails `PRAGMA integrity_check`, or has a schema version this
    // program cannot migrate from (negative, or 0 with tables in it) is
    // renamed aside (setAsidePath(), never deleted) and a new one is started.
    // A file of a newer schema is opened read-only (readOnly()). Throws
    // FileError when the file cannot be opened at all.
    explicit HistoryStore(std::filesystem::path file, HistoryOptions options = {});
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The file's schema is newer than this program's: nothing can be written.
    bool readOnly() const { return readOnly_; }
    // The schema version found in the file after opening.
    int schemaVersion() const { return schemaVersion_; }
    // Where a damaged file was moved at the opening, if one was.
    const std::optional<std::filesystem::path>& setAsidePath() const { return setAside_; }

    // The connection, for the record steps' owners and their queries.
    QSqlDatabase& database() { return db_; }

    // A step run inside Record's transaction after the test and its answers
    // are written, in the order added. A step throws (anything) to roll the
    // whole record back; Record then throws FileError with its message.
    using RecordStep = std::function<void(QSqlDatabase&, const FinishedTest&)>;
    void AddRecordStep(RecordStep step);

    // Writes the test, its answers and the steps in one transaction. Throws
    // FileError (nothing written) when the file cannot be written.
    void Record(const FinishedTest& test);

    // Every test, newest first, without its works.
    std::vector<FinishedTest> Tests() const;
    // The same, only what the window shows, read straight from SQLite.
    std::vector<TestSummary> TestSummaries() const;
    // SQLite's own connection, for reading many rows without Qt's copies.
    sqlite3* NativeHandle() const;
    // One test with its works in their order; nothing for an unknown id.
    std::optional<FinishedTest> Test(const QString& id) const;
    int TestCount() const;
    // The works missed most often, most misses first (the latest miss first
    // among equals).
    std::vector<MissedWork> MostMissed(int limit) const;
    // Every topic an answer was given in, by name (the unknown topic last).
    std::vector<TopicSuccess> TopicSuccesses() const;
    // Deletes every test with its answers, and the practice boxes, but keeps
    // the tests still waiting in the school's outbox (with their answers);
    // tells how many were kept.
    int Clear();
    // When the tests still waiting in the school's outbox to be sent were
    // started, oldest first (refused ones are not waiting).
    std::vector<QDateTime> WaitingForSchool() const;

    // Schema steps: step N brings a file of version N-1 to version N. Public
    // for the tests of later versions' migrations.
    static void Migrate(QSqlDatabase& db, int fromVersion, int toVersion, const TitleTopics& titleTopics = {});

private:
    void Open(bool readOnly);
    void Close();
    // Whether the opened file passes the header and integrity check.
    bool LooksSound();
    void SetAside();
    // False when the file's schema version cannot be migrated from.
    bool PrepareSchema();
    [[noreturn]] void Fail(const QString& action, const QSqlError& error) const;

    std::filesystem::path path_;
    HistoryOptions options_;
    QString connectionName_;
    QSqlDatabase db_;
    bool readOnly_ = false;
    int schemaVersion_ = 0;
    std::optional<std::filesystem::path> setAside_;
    std::vector<RecordStep> steps_;
};

// The percentage text as shown ("85.0 %") as a number; 0 for "0 %".
double PercentOf(const QString& percentage);

} // namespace verzant::history
