// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_store.h"

#include "text/file_error.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string_view>

#include <sqlite3.h>
#include <cstring>

namespace verzant::history {

namespace {

std::atomic<int> connectionCounter{0};

QString PathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// A null QString binds as NULL; every text column is NOT NULL.
QString Text(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QString TimeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate); }

QDateTime TimeFrom(const QVariant& value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    return time.toUTC();
}

// The causes a user can do something about, in Czech; the driver's own text
// for the rest.
QString ReasonOf(const QSqlError& error)
{
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return QStringLiteral("přístup odepřen");
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("soubor právě používá jiná kopie programu");
    case 8: // SQLITE_READONLY
        return QStringLiteral("soubor je jen pro čtení");
    case 10: // SQLITE_IOERR
        return QStringLiteral("chyba vstupu/výstupu");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("soubor je poškozený");
    case 13: // SQLITE_FULL
        return QStringLiteral("na disku není místo");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("soubor nelze otevřít");
    default:
        return error.text();
    }
}

bool IsDamage(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

[[noreturn]] void Throw(const std::filesystem::path& path, const QString& action, const QString& reason)
{
    throw FileError(path, (QStringLiteral("nelze ") + action + QStringLiteral(": ") + reason + u'.').toStdString());
}

[[noreturn]] void ThrowFor(const std::filesystem::path& path, const QString& action, const QSqlError& error)
{
    const std::string message =
        (QStringLiteral("nelze ") + action + QStringLiteral(": ") + ReasonOf(error) + u'.').toStdString();
    if (IsDamage(error))
        throw DamagedHistoryError(path, message);
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */)
        throw HistoryBusyError(path, message);
    throw FileError(path, message);
}

std::filesystem::path PathOf(const QSqlDatabase& db)
{
    return std::filesystem::path(QFile::encodeName(db.databaseName()).toStdString());
}

void Exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        ThrowFor(PathOf(db), QStringLiteral("zapsat"), query.lastError());
}

// Version 1: the tests and their answers, and the tables of the practice boxes
// and the server's outbox.
void CreateVersion1(QSqlDatabase& db)
{
    Exec(db, QStringLiteral(R"(CREATE TABLE tests (
        id TEXT PRIMARY KEY,
        started TEXT NOT NULL,
        ended TEXT NOT NULL,
        user_name TEXT NOT NULL,
        database_path TEXT NOT NULL,
        database_records INTEGER NOT NULL,
        mode TEXT NOT NULL,
        clock_on INTEGER NOT NULL,
        topics TEXT NOT NULL,
        works_in_test INTEGER NOT NULL,
        good INTEGER NOT NULL,
        bad INTEGER NOT NULL,
        skipped INTEGER NOT NULL,
        percentage TEXT NOT NULL,
        percent REAL NOT NULL,
        grade INTEGER NOT NULL,
        ended_by TEXT NOT NULL))"));
    Exec(db, QStringLiteral("CREATE INDEX tests_started ON tests(started)"));
    Exec(db, QStringLiteral(R"(CREATE TABLE answers (
        test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
        number INTEGER NOT NULL,
        title TEXT NOT NULL,
        surname TEXT NOT NULL,
        first_name TEXT NOT NULL,
        outcome TEXT NOT NULL,
        correct_authors TEXT NOT NULL))"));
    Exec(db, QStringLiteral("CREATE INDEX answers_test ON answers(test_id)"));
    // The missed works are counted from this index alone.
    Exec(db, QStringLiteral("CREATE INDEX answers_missed ON answers(title) WHERE outcome <> 'good'"));
    Exec(db, QStringLiteral(R"(CREATE TABLE boxes (
        user_name TEXT NOT NULL,
        title TEXT NOT NULL,
        box INTEGER NOT NULL CHECK (box BETWEEN 1 AND 5),
        due TEXT NOT NULL,
        PRIMARY KEY (user_name, title)))"));
    Exec(db, QStringLiteral(R"(CREATE TABLE outbox (
        test_id TEXT PRIMARY KEY REFERENCES tests(id) ON DELETE CASCADE,
        queued_at TEXT NOT NULL,
        attempts INTEGER NOT NULL DEFAULT 0,
        last_error TEXT,
        rejected INTEGER NOT NULL DEFAULT 0))"));
}

void FillAnswerTopics(QSqlDatabase& db, const TitleTopics& titleTopics);

// The missed works counted anew from the answers.
void CountMissedWorks(QSqlDatabase& db)
{
    Exec(db, QStringLiteral("DELETE FROM missed_works"));
    Exec(db, QStringLiteral("INSERT INTO missed_works SELECT title, COUNT(*), MAX(rowid) FROM answers "
                            "WHERE outcome <> 'good' GROUP BY title"));
}

// Version 2: each answer's topic. The answers kept so far get the topic of
// their title where the works database has the title in one topic alone.
void AddAnswerTopics(QSqlDatabase& db, const TitleTopics& titleTopics)
{
    Exec(db, QStringLiteral("ALTER TABLE answers ADD COLUMN topic TEXT NOT NULL DEFAULT ''"));
    // Each test's answers counted by topic, so that the success per topic
    // reads a row a topic of a test rather than every answer.
    Exec(db, QStringLiteral(R"(CREATE TABLE topic_results (
        topic TEXT NOT NULL,
        test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
        asked INTEGER NOT NULL,
        good INTEGER NOT NULL,
        PRIMARY KEY (topic, test_id)) WITHOUT ROWID)"));
    Exec(db, QStringLiteral("CREATE INDEX topic_results_test ON topic_results(test_id)"));
    // The misses of each title, kept as they are recorded, so that the works
    // missed most are read from an index rather than counted from every answer.
    Exec(db, QStringLiteral(R"(CREATE TABLE missed_works (
        title TEXT PRIMARY KEY,
        misses INTEGER NOT NULL,
        latest INTEGER NOT NULL))"));
    Exec(db, QStringLiteral("CREATE INDEX missed_works_most ON missed_works(misses DESC, latest DESC)"));
    CountMissedWorks(db);
    FillAnswerTopics(db, titleTopics);
    Exec(db, QStringLiteral("INSERT INTO topic_results SELECT topic, test_id, SUM(outcome <> 'skipped'), "
                            "SUM(outcome = 'good') FROM answers GROUP BY topic, test_id"));
}

void FillAnswerTopics(QSqlDatabase& db, const TitleTopics& titleTopics)
{
    if (!titleTopics)
        return;
    QSqlQuery any(db);
    if (!any.exec(QStringLiteral("SELECT 1 FROM answers LIMIT 1")) || !any.next())
        return;
    any.finish();
    const QHash<QString, QString> topics = titleTopics();
    if (topics.isEmpty())
        return;
    Exec(db, QStringLiteral("CREATE TEMP TABLE title_topics (title TEXT PRIMARY KEY, topic TEXT NOT NULL)"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO temp.title_topics VALUES (?, ?)"));
    for (auto entry = topics.cbegin(); entry != topics.cend(); ++entry) {
        insert.bindValue(0, entry.key());
        insert.bindValue(1, entry.value());
        if (!insert.exec())
            Throw(PathOf(db), QStringLiteral("zapsat"), ReasonOf(insert.lastError()));
    }
    Exec(db, QStringLiteral("UPDATE answers SET topic = t.topic FROM temp.title_topics AS t WHERE t.title = answers.title"));
    Exec(db, QStringLiteral("DROP TABLE temp.title_topics"));
}

// Version 3 is another change of the schema's; this step stands in for it
// so that version 4 keeps its number.
void KeepVersion3(QSqlDatabase&, const TitleTopics&) {}

// Version 4: the student's list of works for the oral exam and her term.
void AddExamList(QSqlDatabase& db, const TitleTopics&)
{
    Exec(db, QStringLiteral(R"(CREATE TABLE exam_list (
        user_name TEXT NOT NULL,
        position INTEGER NOT NULL,
        title TEXT NOT NULL,
        PRIMARY KEY (user_name, title)))"));
    Exec(db, QStringLiteral(R"(CREATE TABLE exam_plan (
        user_name TEXT PRIMARY KEY,
        class_name TEXT NOT NULL DEFAULT '',
        term TEXT NOT NULL DEFAULT '',
        changed TEXT NOT NULL DEFAULT ''))"));
}

// Version 5: the rehearsals of the oral exam (src/core/mock_exam/rehearsals.h).
void AddMockExams(QSqlDatabase& db)
{
    Exec(db, QStringLiteral(R"(CREATE TABLE mock_exams (
        id TEXT PRIMARY KEY,
        user_name TEXT NOT NULL,
        title TEXT NOT NULL,
        authors TEXT NOT NULL,
        drawn TEXT NOT NULL,
        day TEXT NOT NULL,
        parts TEXT NOT NULL DEFAULT '',
        parts_total INTEGER NOT NULL,
        preparation_seconds INTEGER NOT NULL DEFAULT 0,
        exam_seconds INTEGER NOT NULL DEFAULT 0,
        ended TEXT))"));
    // The draw asks for the user's rehearsals, the window for the latest first.
    Exec(db, QStringLiteral("CREATE INDEX mock_exams_user ON mock_exams(user_name, drawn)"));
}

using MigrationStep = void (*)(QSqlDatabase&, const TitleTopics&);
// kMigrations[N - 1] brings version N-1 to N.
constexpr MigrationStep kMigrations[] = {[](QSqlDatabase& db, const TitleTopics&) { CreateVersion1(db); },
                                         AddAnswerTopics, KeepVersion3, AddExamList,
                                         [](QSqlDatabase& db, const TitleTopics&) { AddMockExams(db); }};
static_assert(std::size(kMigrations) == kSchemaVersion);

const char* const kTestColumns = "id, started, ended, user_name, database_path, database_records, mode, clock_on, "
                                 "topics, works_in_test, good, bad, skipped, percentage, grade, ended_by";

FinishedTest TestFrom(const QSqlQuery& q)
{
    FinishedTest test;
    test.id = q.value(0).toString();
    test.started = TimeFrom(q.value(1));
    test.ended = TimeFrom(q.value(2));
    test.userName = q.value(3).toString();
    test.databasePath = q.value(4).toString();
    test.databaseRecords = q.value(5).toInt();
    test.mode = ModeFromName(q.value(6).toString()).value_or(TestMode::Classic);
    test.clockOn = q.value(7).toInt() != 0;
    const QString topics = q.value(8).toString();
    if (!topics.isEmpty())
        test.topics = topics.split(u'\n');
    test.worksInTest = q.value(9).toInt();
    test.good = q.value(10).toInt();
    test.bad = q.value(11).toInt();
    test.skipped = q.value(12).toInt();
    test.percentage = q.value(13).toString();
    test.grade = q.value(14).toInt();
    test.end = EndFromName(q.value(15).toString()).value_or(TestEnd::LastWork);
    return test;
}

} // namespace

QString HistoryFileName() { return QStringLiteral("historie.sqlite"); }

double PercentOf(const QString& percentage)
{
    QString number = percentage;
    number.remove(u'%');
    return number.trimmed().toDouble();
}

HistoryStore::HistoryStore(std::filesystem::path file, HistoryOptions options)
    : path_(std::move(file))
    , options_(options)
{
    std::error_code error;
    if (std::filesystem::is_directory(path_, error))
        Throw(path_, QStringLiteral("otevřít"), QStringLiteral("je to složka, ne soubor"));
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), error);

    Open(false);
    if (options_.knownDamaged || (options_.check && !LooksSound())) {
        Close();
        SetAside();
        Open(false);
    }
    try {
        if (!PrepareSchema()) {
            Close();
            SetAside();
            Open(false);
            if (!PrepareSchema())
                Throw(path_, QStringLiteral("otevřít"), QStringLiteral("soubor je poškozený"));
        }
    } catch (...) {
        Close();
        throw;
    }
}

HistoryStore::~HistoryStore() { Close(); }

namespace {

// The history holds the student's results and the ids of the tests still
// to be sent: nobody else may read it. A new file is made 0600 before
// SQLite opens it (SQLite gives its -wal and -shm the same mode); an older
// one readable by others is closed to them. Only an exclusive creation opens
// the file itself: closing any other descriptor of it would drop the locks
// this process's connections hold.
void KeepPrivate(const std::filesystem::path& file)
{
    const int made = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (made >= 0) {
        ::close(made);
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string name = file.string() + suffix;
        struct stat status {};
        if (::stat(name.c_str(), &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
            ::chmod(name.c_str(), status.st_mode & 0700);
    }
}

} // namespace

void HistoryStore::Open(bool readOnly)
{
    if (!readOnly)
        KeepPrivate(path_);
    connectionName_ = QStringLiteral("verzant-history-%1").arg(connectionCounter.fetch_add(1));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(PathText(path_));
    QString connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs);
    if (readOnly)
        connectOptions += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(connectOptions);
    readOnly_ = readOnly;
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        Close();
        Throw(path_, QStringLiteral("otevřít"), ReasonOf(error));
    }
    // Never through a memory mapping: another process truncating the file
    // (a backup or sync tool) or a failing medium would end the program with
    // SIGBUS; a read() reports the same as an error the user is told.
    QSqlQuery(db_).exec(QStringLiteral("PRAGMA mmap_size = 0"));
}

void HistoryStore::Close()
{
    if (connectionName_.isEmpty())
        return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

bool HistoryStore::LooksSound()
{
    // The header is left to SQLite (a file that is no database fails the
    // check as SQLITE_NOTADB): opening and closing the file any other way
    // would drop the locks every connection of this process holds on it.
    // The integrity check, not the quick one: only it compares every index
    // with its table, and a damaged index fails every later write.
    QSqlQuery check(db_);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check(1)"))) {
        if (IsDamage(check.lastError()))
            return false;
        const QSqlError error = check.lastError();
        Close();
        Throw(path_, QStringLiteral("otevřít"), ReasonOf(error));
    }
    return check.next() && check.value(0).toString() == QLatin1String("ok");
}

void HistoryStore::SetAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const std::string stem = path_.stem().string();
    std::filesystem::path aside =
        path_.parent_path() / (stem + "-poskozena-" + stamp.toStdString() + path_.extension().string());
    std::error_code error;
    // Never over an earlier damaged file set aside in the same second.
    for (int copy = 2; std::filesystem::exists(aside, error) && copy < 1000; ++copy)
        aside = path_.parent_path() /
                (stem + "-poskozena-" + stamp.toStdString() + "-" + std::to_string(copy) + path_.extension().string());
    std::filesystem::rename(path_, aside, error);
    if (error)
        throw FileError(path_, "nelze odložit poškozený soubor: " + FileErrorReason(error.value()) + ".");
    // The journal of the damaged file belongs to it, never to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path journal = path_;
        journal += suffix;
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        if (std::filesystem::exists(journal, error))
            std::filesystem::rename(journal, journalAside, error);
    }
    setAside_ = aside;
}

bool HistoryStore::PrepareSchema()
{
    QSqlQuery pragmas(db_);
    pragmas.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A file on a read-only medium stays in its journal mode; writing fails later.
    pragmas.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    pragmas.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));

    // The version and the tables in one statement, so one snapshot: another
    // copy may give a new file its schema between two reads.
    QSqlQuery version(db_);
    if (!version.exec(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version), "
                                     "(SELECT COUNT(*) FROM sqlite_master)")) ||
        !version.next()) {
        if (IsDamage(version.lastError()))
            return false;
        Throw(path_, QStringLiteral("otevřít"), ReasonOf(version.lastError()));
    }
    schemaVersion_ = version.value(0).toInt();
    const int tables = version.value(1).toInt();
    version.finish();
    // Version 0 is a file never given a schema: with tables in it, it is not
    // one this program (or a newer one) wrote. No version is negative.
    if (schemaVersion_ < 0 || (schemaVersion_ == 0 && tables > 0))
        return false;
    if (schemaVersion_ > kSchemaVersion) {
        Close();
        Open(true);
        QSqlQuery keys(db_);
        keys.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        return true;
    }
    if (schemaVersion_ < kSchemaVersion) {
        Migrate(db_, schemaVersion_, kSchemaVersion, options_.titleTopics);
        schemaVersion_ = kSchemaVersion;
    }
    return true;
}

void HistoryStore::Migrate(QSqlDatabase& db, int fromVersion, int toVersion, const TitleTopics& titleTopics)
{
    for (int version = fromVersion + 1; version <= toVersion; ++version) {
        Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Another connection (a second copy of the program, the school
            // sender's thread) may have taken the file to this version since
            // it was read: only the write lock makes the version certain.
            QSqlQuery current(db);
            if (!current.exec(QStringLiteral("PRAGMA user_version")) || !current.next())
                Throw(PathOf(db), QStringLiteral("otevřít"), ReasonOf(current.lastError()));
            const int found = current.value(0).toInt();
            current.finish();
            if (found < version) {
                kMigrations[version - 1](db, titleTopics);
                Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
            }
            Exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
}

void HistoryStore::Fail(const QString& action, const QSqlError& error) const
{
    ThrowFor(path_, action, error);
}

void HistoryStore::AddRecordStep(RecordStep step) { steps_.push_back(std::move(step)); }

void HistoryStore::Record(const FinishedTest& test)
{
    const QString write = QStringLiteral("zapsat");
    if (readOnly_)
        Throw(path_, write, QStringLiteral("historie je z novější verze programu, je otevřena jen pro čtení"));
    QSqlQuery begin(db_);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        Fail(write, begin.lastError());
    try {
        QSqlQuery insert(db_);
        insert.prepare(QStringLiteral(
            "INSERT INTO tests (id, started, ended, user_name, database_path, database_records, mode, clock_on, "
            "topics, works_in_test, good, bad, skipped, percentage, percent, grade, ended_by) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insert.addBindValue(Text(test.id));
        insert.addBindValue(TimeText(test.started));
        insert.addBindValue(TimeText(test.ended));
        insert.addBindValue(Text(test.userName));
        insert.addBindValue(Text(test.databasePath));
        insert.addBindValue(test.databaseRecords);
        insert.addBindValue(ModeName(test.mode));
        insert.addBindValue(test.clockOn ? 1 : 0);
        insert.addBindValue(Text(test.topics.join(u'\n')));
        insert.addBindValue(test.worksInTest);
        insert.addBindValue(test.good);
        insert.addBindValue(test.bad);
        insert.addBindValue(test.skipped);
        insert.addBindValue(Text(test.percentage));
        insert.addBindValue(PercentOf(test.percentage));
        insert.addBindValue(test.grade);
        insert.addBindValue(EndName(test.end));
        if (!insert.exec())
            Fail(write, insert.lastError());

        QSqlQuery answer(db_);
        answer.prepare(QStringLiteral("INSERT INTO answers (test_id, number, title, surname, first_name, outcome, "
                                      "correct_authors, topic) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery missed(db_);
        missed.prepare(QStringLiteral("INSERT INTO missed_works (title, misses, latest) VALUES (?, 1, ?) "
                                      "ON CONFLICT (title) DO UPDATE SET misses = misses + 1, latest = excluded.latest"));
        for (const WorkAnswer& work : test.works) {
            answer.bindValue(0, Text(test.id));
            answer.bindValue(1, work.number);
            answer.bindValue(2, Text(work.title));
            answer.bindValue(3, Text(work.surname));
            answer.bindValue(4, Text(work.firstName));
            answer.bindValue(5, OutcomeName(work.outcome));
            answer.bindValue(6, Text(work.correctAuthors));
            answer.bindValue(7, Text(work.topic));
            if (!answer.exec())
                Fail(write, answer.lastError());
            if (IsMiss(work.outcome)) {
                missed.bindValue(0, Text(work.title));
                missed.bindValue(1, answer.lastInsertId());
                if (!missed.exec())
                    Fail(write, missed.lastError());
            }
        }
        std::map<QString, std::pair<int, int>> byTopic; // asked, good
        for (const WorkAnswer& work : test.works) {
            auto& [asked, good] = byTopic[Text(work.topic)];
            asked += work.outcome != WorkOutcome::Skipped ? 1 : 0;
            good += work.outcome == WorkOutcome::Good ? 1 : 0;
        }
        QSqlQuery topicResult(db_);
        topicResult.prepare(QStringLiteral("INSERT INTO topic_results (topic, test_id, asked, good) VALUES (?, ?, ?, ?)"));
        for (const auto& [topic, counts] : byTopic) {
            topicResult.bindValue(0, topic);
            topicResult.bindValue(1, Text(test.id));
            topicResult.bindValue(2, counts.first);
            topicResult.bindValue(3, counts.second);
            if (!topicResult.exec())
                Fail(write, topicResult.lastError());
        }
        for (const RecordStep& step : steps_) {
            try {
                step(db_, test);
            } catch (const FileError&) {
                throw;
            } catch (const std::exception& error) {
                Throw(path_, write, QString::fromStdString(error.what()));
            }
        }
        QSqlQuery commit(db_);
        if (!commit.exec(QStringLiteral("COMMIT")))
            Fail(write, commit.lastError());
    } catch (...) {
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

std::vector<FinishedTest> HistoryStore::Tests() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM tests ORDER BY started DESC, rowid DESC")
                    .arg(QLatin1String(kTestColumns))))
        Fail(QStringLiteral("číst"), q.lastError());
    std::vector<FinishedTest> tests;
    while (q.next())
        tests.push_back(TestFrom(q));
    return tests;
}

sqlite3* HistoryStore::NativeHandle() const
{
    const QVariant handle = db_.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        Throw(path_, QStringLiteral("číst"), QStringLiteral("soubor není otevřen"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

namespace {

// Seconds since the epoch of a time as the history stores it
// ("2026-12-16T14:05:12Z"), read without Qt's general parser; any other
// form goes through it.
qint64 EpochSeconds(std::string_view text)
{
    const auto digits = [&text](std::size_t at, std::size_t count, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
        text[16] == ':' && text[19] == 'Z' && digits(0, 4, year) && digits(5, 2, month) && digits(8, 2, day) &&
        digits(11, 2, hour) && digits(14, 2, minute) && digits(17, 2, second) && month >= 1 && month <= 12) {
        // Days from the civil date (Howard Hinnant's algorithm).
        const int y = year - (month <= 2 ? 1 : 0);
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yearOfEra = y - era * 400;
        const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
        return days * 86400 + hour * 3600 + minute * 60 + second;
    }
    return TimeFrom(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).toSecsSinceEpoch();
}

} // namespace

std::vector<TestSummary> HistoryStore::TestSummaries() const
{
    sqlite3* db = NativeHandle();
    sqlite3_stmt* statement = nullptr;
    const auto fail = [this, db, &statement]() {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        Throw(path_, QStringLiteral("číst"), reason);
    };
    if (sqlite3_prepare_v2(db,
                           "SELECT id, started, ended, mode, replace(topics, char(10), ', '), good, bad, percentage, "
                           "percent, grade FROM tests",
                           -1, &statement, nullptr) != SQLITE_OK)
        fail();
    const auto text = [&statement](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    std::vector<TestSummary> tests;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        TestSummary test;
        test.id = text(0);
        const auto bytes = [&statement](int column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        };
        test.started = EpochSeconds(bytes(1));
        test.ended = EpochSeconds(bytes(2));
        const std::string_view mode = bytes(3);
        test.mode = mode == "real" ? TestMode::Real : mode == "practice" ? TestMode::Practice : TestMode::Classic;
        test.topics = text(4);
        test.good = sqlite3_column_int(statement, 5);
        test.bad = sqlite3_column_int(statement, 6);
        test.percentage = text(7);
        test.percent = sqlite3_column_double(statement, 8);
        test.grade = sqlite3_column_int(statement, 9);
        tests.push_back(std::move(test));
    }
    if (step != SQLITE_DONE)
        fail();
    sqlite3_finalize(statement);
    // Read in the table's order, which is quicker than through the index of
    // the start; newest first, the later recorded first among equals.
    std::vector<std::size_t> order(tests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&tests](std::size_t a, std::size_t b) {
        return tests[a].started != tests[b].started ? tests[a].started > tests[b].started : a > b;
    });
    std::vector<TestSummary> newestFirst;
    newestFirst.reserve(tests.size());
    for (const std::size_t i : order)
        newestFirst.push_back(std::move(tests[i]));
    return newestFirst;
}

std::optional<FinishedTest> HistoryStore::Test(const QString& id) const
{
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT %1 FROM tests WHERE id = ?").arg(QLatin1String(kTestColumns)));
    q.addBindValue(id);
    if (!q.exec())
        Fail(QStringLiteral("číst"), q.lastError());
    if (!q.next())
        return std::nullopt;
    FinishedTest test = TestFrom(q);

    QSqlQuery works(db_);
    works.setForwardOnly(true);
    // In the order of the test: a skipped work before the one asked under its
    // number (a real-mode test of an older program wrote its skipped works
    // first).
    works.prepare(QStringLiteral("SELECT number, title, surname, first_name, outcome, correct_authors, topic "
                                 "FROM answers WHERE test_id = ? ORDER BY number, rowid"));
    works.addBindValue(id);
    if (!works.exec())
        Fail(QStringLiteral("číst"), works.lastError());
    while (works.next()) {
        WorkAnswer work;
        work.number = works.value(0).toInt();
        work.title = works.value(1).toString();
        work.surname = works.value(2).toString();
        work.firstName = works.value(3).toString();
        work.outcome = OutcomeFromName(works.value(4).toString()).value_or(WorkOutcome::Wrong);
        work.correctAuthors = works.value(5).toString();
        work.topic = works.value(6).toString();
        test.works.push_back(std::move(work));
    }
    return test;
}

int HistoryStore::TestCount() const
{
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM tests")) || !q.next())
        Fail(QStringLiteral("číst"), q.lastError());
    return q.value(0).toInt();
}

std::vector<MissedWork> HistoryStore::MostMissed(int limit) const
{
    // Answers are written in the order of the tests, so the highest rowid is
    // the latest miss.
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT m.title, m.misses, a.surname, a.first_name, a.outcome, a.correct_authors FROM "
        "(SELECT title, misses, latest FROM missed_works ORDER BY misses DESC, latest DESC LIMIT ?) AS m "
        "JOIN answers AS a ON a.rowid = m.latest ORDER BY m.misses DESC, m.latest DESC"));
    q.addBindValue(limit);
    if (!q.exec())
        Fail(QStringLiteral("číst"), q.lastError());
    std::vector<MissedWork> missed;
    while (q.next()) {
        MissedWork work;
        work.title = q.value(0).toString();
        work.misses = q.value(1).toInt();
        work.lastSurname = q.value(2).toString();
        work.lastFirstName = q.value(3).toString();
        work.lastOutcome = OutcomeFromName(q.value(4).toString()).value_or(WorkOutcome::Wrong);
        work.correctAuthors = q.value(5).toString();
        missed.push_back(std::move(work));
    }
    return missed;
}

std::vector<TopicSuccess> HistoryStore::TopicSuccesses() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT topic, SUM(asked > 0), SUM(good), SUM(asked) FROM topic_results GROUP BY topic "
                               "HAVING SUM(asked) > 0")))
        Fail(QStringLiteral("číst"), q.lastError());
    std::vector<TopicSuccess> result;
    while (q.next())
        result.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    std::sort(result.begin(), result.end(), [](const TopicSuccess& a, const TopicSuccess& b) {
        return a.topic.isEmpty() != b.topic.isEmpty() ? b.topic.isEmpty() : a.topic < b.topic;
    });
    return result;
}

int HistoryStore::Clear()
{
    const QString action = QStringLiteral("smazat");
    if (readOnly_)
        Throw(path_, action, QStringLiteral("historie je z novější verze programu, je otevřena jen pro čtení"));
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        Fail(action, q.lastError());
    try {
        // A test the school has not got yet stays, with its answers.
        if (!q.exec(QStringLiteral("DELETE FROM tests WHERE id NOT IN (SELECT test_id FROM outbox WHERE rejected = 0)")))
            Fail(action, q.lastError());
        if (!q.exec(QStringLiteral("DELETE FROM boxes")))
            Fail(action, q.lastError());
        CountMissedWorks(db_);
        if (!q.exec(QStringLiteral("COMMIT")))
            Fail(action, q.lastError());
    } catch (...) {
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return TestCount();
}

std::vector<QDateTime> HistoryStore::WaitingForSchool() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT t.started FROM outbox AS o JOIN tests AS t ON t.id = o.test_id "
                               "WHERE o.rejected = 0 ORDER BY t.started, t.rowid")))
        Fail(QStringLiteral("číst"), q.lastError());
    std::vector<QDateTime> started;
    while (q.next())
        started.push_back(TimeFrom(q.value(0)));
    return started;
}

} // namespace verzant::history
