// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: tests recorded and read back, the schema of a new file,
// damaged and newer files, and the faults that must not lose a result silently.
#include "database/title_topics.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace verzant::history {
namespace {

QVariant One(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
}

void ExpectSameTest(const FinishedTest& expected, const FinishedTest& actual, bool withWorks)
{
    EXPECT_EQ(expected.id, actual.id);
    EXPECT_EQ(expected.started, actual.started);
    EXPECT_EQ(expected.ended, actual.ended);
    EXPECT_EQ(expected.userName, actual.userName);
    EXPECT_EQ(expected.databasePath, actual.databasePath);
    EXPECT_EQ(expected.databaseRecords, actual.databaseRecords);
    EXPECT_EQ(expected.mode, actual.mode);
    EXPECT_EQ(expected.clockOn, actual.clockOn);
    EXPECT_EQ(expected.topics, actual.topics);
    EXPECT_EQ(expected.worksInTest, actual.worksInTest);
    EXPECT_EQ(expected.good, actual.good);
    EXPECT_EQ(expected.bad, actual.bad);
    EXPECT_EQ(expected.skipped, actual.skipped);
    EXPECT_EQ(expected.percentage, actual.percentage);
    EXPECT_EQ(expected.grade, actual.grade);
    EXPECT_EQ(expected.end, actual.end);
    if (!withWorks)
        return;
    ASSERT_EQ(expected.works.size(), actual.works.size());
    for (std::size_t i = 0; i < expected.works.size(); ++i) {
        const WorkAnswer& e = expected.works[i];
        const WorkAnswer& a = actual.works[i];
        EXPECT_EQ(e.number, a.number);
        EXPECT_EQ(e.title, a.title);
        EXPECT_EQ(e.surname, a.surname);
        EXPECT_EQ(e.firstName, a.firstName);
        EXPECT_EQ(e.outcome, a.outcome);
        EXPECT_EQ(e.correctAuthors, a.correctAuthors);
        EXPECT_EQ(e.topic, a.topic);
    }
}

// Every outcome, every end, all modes, a test the database change cut short,
// and text that would break SQL pasted into it.
std::vector<FinishedTest> TestsOfEveryKind()
{
    std::vector<FinishedTest> tests;
    FinishedTest classic = SampleTest(0, TestMode::Classic, TestEnd::LastWork);
    classic.works = {
        {1, QStringLiteral("R.U.R."), QStringLiteral("Čapek"), QStringLiteral("Karel"), WorkOutcome::Good,
         QStringLiteral("Čapek Karel"), QStringLiteral("Meziválečná literatura")},
        {2, QStringLiteral("Máj"), QStringLiteral("Mácha"), QStringLiteral("Jan"), WorkOutcome::FirstNameWrong,
         QStringLiteral("Mácha Karel Hynek/")},
        {2, QStringLiteral("Babička"), QString(), QString(), WorkOutcome::Skipped,
         QStringLiteral("Němcová Božena")},
        {3, QStringLiteral("x'); DROP TABLE tests; --"), QStringLiteral("a;b\"c"), QStringLiteral("\n"),
         WorkOutcome::Wrong, QStringLiteral("Nikdo")},
    };
    tests.push_back(classic);
    FinishedTest real = SampleTest(1, TestMode::Real, TestEnd::Clock);
    real.clockOn = true;
    real.works = {{1, QStringLiteral("Ilias"), QString(), QString(), WorkOutcome::NotAnswered, QStringLiteral("Homér")}};
    tests.push_back(real);
    tests.push_back(SampleTest(2, TestMode::Practice, TestEnd::EndButton));
    tests.push_back(SampleTest(3, TestMode::Classic, TestEnd::ProgramClosed));
    FinishedTest changed = SampleTest(4, TestMode::Real, TestEnd::DatabaseChanged);
    changed.worksInTest = 7;
    changed.percentage = QStringLiteral("0 %");
    changed.topics = {};
    tests.push_back(changed);
    return tests;
}

TEST(HistoryStore, ReadsBackEveryRecordedTestFieldByField)
{
    TempFolder folder;
    const std::vector<FinishedTest> tests = TestsOfEveryKind();
    {
        HistoryStore store(folder / "historie.sqlite");
        for (const FinishedTest& test : tests)
            store.Record(test);
    }
    HistoryStore store(folder / "historie.sqlite");
    const std::vector<FinishedTest> listed = store.Tests();
    ASSERT_EQ(listed.size(), tests.size());
    for (std::size_t i = 0; i < tests.size(); ++i) {
        // Newest first.
        ExpectSameTest(tests[tests.size() - 1 - i], listed[i], false);
        EXPECT_TRUE(listed[i].works.empty());
        const std::optional<FinishedTest> full = store.Test(tests[i].id);
        ASSERT_TRUE(full);
        ExpectSameTest(tests[i], *full, true);
    }
    EXPECT_FALSE(store.Test(QStringLiteral("no-such-id")));
    EXPECT_EQ(store.TestCount(), 5);
}

TEST(HistoryStore, NewFileGetsTheWholeSchemaAndItsSettings)
{
    TempFolder folder;
    folder.Write("historie.sqlite", "");
    HistoryStore store(folder / "historie.sqlite");
    QSqlDatabase& db = store.database();
    EXPECT_EQ(store.schemaVersion(), kSchemaVersion);
    EXPECT_EQ(One(db, QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    EXPECT_EQ(One(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(One(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    const QStringList tables = db.tables();
    for (const char* table : {"tests", "answers", "boxes", "outbox"})
        EXPECT_TRUE(tables.contains(QLatin1String(table))) << table;
    EXPECT_EQ(db.record(QStringLiteral("boxes")).count(), 4);
    EXPECT_EQ(db.record(QStringLiteral("outbox")).count(), 5);

    // Deleting a test takes its answers and its outbox entry with it.
    FinishedTest test = TestsOfEveryKind().front();
    store.Record(test);
    QSqlQuery queue(db);
    ASSERT_TRUE(queue.exec(QStringLiteral("INSERT INTO outbox (test_id, queued_at) VALUES ('%1', 'now')").arg(test.id)));
    // A box may hold only 1 to 5.
    EXPECT_FALSE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO boxes VALUES ('u', 't', 6, '2026-01-01')")));
    // Deleting the history keeps the test still waiting for the school, with
    // its answers, and takes the boxes with the rest.
    FinishedTest sent = TestsOfEveryKind()[1];
    store.Record(sent);
    FinishedTest refused = TestsOfEveryKind()[2];
    store.Record(refused);
    ASSERT_TRUE(QSqlQuery(db).exec(
        QStringLiteral("INSERT INTO outbox (test_id, queued_at, rejected) VALUES ('%1', 'now', 1)").arg(refused.id)));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO boxes VALUES ('u', 't', 2, '2026-01-01')")));
    ASSERT_EQ(store.WaitingForSchool(), std::vector<QDateTime>{test.started});
    EXPECT_EQ(store.Clear(), 1);
    EXPECT_EQ(store.TestCount(), 1);
    EXPECT_TRUE(store.Test(test.id));
    EXPECT_EQ(One(db, QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), static_cast<int>(test.works.size()));
    EXPECT_EQ(One(db, QStringLiteral("SELECT COUNT(*) FROM boxes")).toInt(), 0);
    // Once the school has it, it goes with the next deletion.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DELETE FROM outbox")));
    EXPECT_EQ(store.Clear(), 0);
    EXPECT_EQ(One(db, QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), 0);
    EXPECT_EQ(store.TestCount(), 0);
}

TEST(HistoryStore, TwoCopiesOpeningANewFileAtOnceBothGetTheSchema)
{
    // Two copies of the program (or the program and its school sender) that
    // start together both find the file without a schema; only one may
    // create it, and the other must not fail on the tables it finds.
    for (int round = 0; round < 20; ++round) {
        const TempFolder folder;
        const auto file = folder / "historie.sqlite";
        std::atomic<int> ready{0};
        std::array<std::string, 2> errors;
        const auto open = [&](int copy) {
            ++ready;
            while (ready < 2) {
            }
            try {
                HistoryStore store(file);
                store.Record(SampleTest(copy, TestMode::Classic, TestEnd::LastWork));
            } catch (const FileError& error) {
                errors[static_cast<std::size_t>(copy)] = error.what();
            }
        };
        std::thread first(open, 0);
        std::thread second(open, 1);
        first.join();
        second.join();
        EXPECT_EQ(errors[0], "") << "round " << round;
        EXPECT_EQ(errors[1], "") << "round " << round;
        EXPECT_EQ(HistoryStore(file).TestCount(), 2) << "round " << round;
    }
}

TEST(HistoryStore, RecordStepsRunInsideTheOneTransaction)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    bool failing = false;
    store.AddRecordStep([](QSqlDatabase& db, const FinishedTest& test) {
        QSqlQuery box(db);
        box.prepare(QStringLiteral("INSERT INTO boxes VALUES (?, ?, 1, '2026-12-17')"));
        box.addBindValue(test.userName);
        box.addBindValue(test.id);
        if (!box.exec())
            throw std::runtime_error("box");
    });
    store.AddRecordStep([&failing](QSqlDatabase&, const FinishedTest&) {
        if (failing)
            throw std::runtime_error("server fronta nepřijala test");
    });
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));
    failing = true;
    try {
        store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork));
        FAIL() << "a failing step must fail the record";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("server fronta nepřijala test"), std::string::npos);
    }
    EXPECT_EQ(store.TestCount(), 1);
    EXPECT_EQ(One(store.database(), QStringLiteral("SELECT COUNT(*) FROM boxes")).toInt(), 1);
    EXPECT_EQ(One(store.database(), QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), 0);
}

TEST(HistoryStore, CountsMissedWorks)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    const auto work = [](int number, const char* title, const char* surname, WorkOutcome outcome) {
        return WorkAnswer{number, QString::fromUtf8(title), QString::fromUtf8(surname), QString(), outcome,
                          QStringLiteral("Správný Autor")};
    };
    FinishedTest first = SampleTest(0, TestMode::Classic, TestEnd::LastWork);
    first.works = {work(1, "Máj", "Erben", WorkOutcome::Wrong), work(2, "Kytice", "", WorkOutcome::Skipped),
                   work(3, "R.U.R.", "Čapek", WorkOutcome::Good)};
    FinishedTest second = SampleTest(1, TestMode::Real, TestEnd::LastWork);
    second.works = {work(1, "Máj", "Neruda", WorkOutcome::FirstNameWrong), work(2, "Kytice", "Erben", WorkOutcome::Good),
                    work(3, "R.U.R.", "", WorkOutcome::NotAnswered)};
    store.Record(first);
    store.Record(second);

    const std::vector<MissedWork> missed = store.MostMissed(10);
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed[0].title, QStringLiteral("Máj"));
    EXPECT_EQ(missed[0].misses, 2);
    EXPECT_EQ(missed[0].lastSurname, QStringLiteral("Neruda"));
    EXPECT_EQ(missed[0].lastOutcome, WorkOutcome::FirstNameWrong);
    EXPECT_EQ(missed[0].correctAuthors, QStringLiteral("Správný Autor"));
    EXPECT_EQ(missed[1].title, QStringLiteral("R.U.R.")); // the later of two single misses
    EXPECT_EQ(missed[2].title, QStringLiteral("Kytice"));
    EXPECT_EQ(store.MostMissed(1).size(), 1u);
}

// Mixed tests over three topics: each topic's bar from its own works' answers,
// whatever the tests' percentages; a skipped work is not asked, and answers
// of an unknown topic are counted apart, last.
TEST(HistoryStore, TopicSuccessComesFromTheAnswersOfEachTopic)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    const QString romanticism = QStringLiteral("Romantismus");
    const QString realism = QStringLiteral("Realismus");
    const QString antiquity = QStringLiteral("Antika");
    const auto work = [](int number, WorkOutcome outcome, const QString& topic) {
        return WorkAnswer{number, QStringLiteral("Dílo %1").arg(number), QStringLiteral("X"), QString(), outcome,
                          QStringLiteral("Y"), topic};
    };
    FinishedTest first = SampleTest(0, TestMode::Classic, TestEnd::LastWork);
    first.topics = {romanticism, realism, antiquity};
    first.works = {work(1, WorkOutcome::Good, romanticism), work(2, WorkOutcome::Good, romanticism),
                   work(3, WorkOutcome::Wrong, realism),    work(3, WorkOutcome::Skipped, antiquity),
                   work(4, WorkOutcome::Good, realism),     work(5, WorkOutcome::NotAnswered, antiquity)};
    FinishedTest second = SampleTest(1, TestMode::Real, TestEnd::Clock);
    second.topics = {romanticism, antiquity};
    second.works = {work(1, WorkOutcome::FirstNameWrong, romanticism), work(2, WorkOutcome::Good, antiquity),
                    work(3, WorkOutcome::Good, QString())};
    store.Record(first);
    store.Record(second);

    const std::vector<TopicSuccess> topics = store.TopicSuccesses();
    ASSERT_EQ(topics.size(), 4u);
    const auto expect = [&topics](std::size_t i, const QString& name, int tests, int good, int works) {
        EXPECT_EQ(topics[i].topic, name) << i;
        EXPECT_EQ(topics[i].tests, tests) << i;
        EXPECT_EQ(topics[i].good, good) << i;
        EXPECT_EQ(topics[i].works, works) << i;
    };
    expect(0, antiquity, 2, 1, 2);
    expect(1, realism, 1, 1, 2);
    expect(2, romanticism, 2, 2, 3);
    expect(3, QString(), 1, 1, 1);
    EXPECT_DOUBLE_EQ(topics[0].percent(), 50.0);
    EXPECT_NEAR(topics[2].percent(), 66.67, 0.01);
}

// A history of version 1 (answers without topics) opened by this program:
// each answer gets the topic its title alone stands in, in the works
// database; a title in two topics, or missing, stays without one.
TEST(HistoryStore, VersionOneAnswersGetTheTopicOfTheirTitle)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    const auto database = folder.Write("verzant.ini", "-*-\r\nRomantismus\r\n++\r\nMáj\r\nMácha\r\nKarel Hynek\r\n"
                                                      "++\r\nBabička\r\nNěmcová\r\nBožena\r\n"
                                                      "-*-\r\nRealismus\r\n++\r\nBabička\r\nNěmcová\r\nBožena\r\n"
                                                      "++\r\nR.U.R.\r\nČapek\r\nKarel\r\n++\r\nR.U.R.\r\nČapek\r\nJosef\r\n");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version-1"));
        db.setDatabaseName(QString::fromStdString(path.string()));
        ASSERT_TRUE(db.open());
        HistoryStore::Migrate(db, 0, 1);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO tests VALUES ('t1', '2026-12-01T08:00:00Z', '2026-12-01T08:05:00Z', 'žák', 'v.ini', 5, "
            "'classic', 0, 'Romantismus\nRealismus', 20, 2, 18, 0, '10.0 %', 10.0, 5, 'end_button')")));
        for (const char* title : {"Máj", "Babička", "R.U.R.", "Ztracené dílo"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO answers VALUES ('t1', 1, '%1', 'X', '', '%2', 'Y')")
                                   .arg(QString::fromUtf8(title), title[0] == 'Z' ? "wrong" : "good")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("version-1"));
    }
    int asked = 0;
    HistoryOptions options;
    options.titleTopics = [&asked, &database]() {
        ++asked;
        return TitlesInOneTopic(database);
    };
    {
        HistoryStore store(path, options);
        EXPECT_EQ(store.schemaVersion(), kSchemaVersion);
        const std::optional<FinishedTest> test = store.Test(QStringLiteral("t1"));
        ASSERT_TRUE(test);
        ASSERT_EQ(test->works.size(), 4u);
        EXPECT_EQ(test->works[0].topic, QStringLiteral("Romantismus"));
        EXPECT_EQ(test->works[1].topic, QString(""));
        EXPECT_EQ(test->works[2].topic, QStringLiteral("Realismus")); // two records, one topic
        EXPECT_EQ(test->works[3].topic, QString(""));
        const std::vector<TopicSuccess> topics = store.TopicSuccesses();
        ASSERT_EQ(topics.size(), 3u);
        EXPECT_EQ(topics[2].topic, QString());
        EXPECT_EQ(topics[2].works, 2);
        EXPECT_EQ(topics[2].good, 1);
        // The misses kept so far are counted.
        const std::vector<MissedWork> missed = store.MostMissed(5);
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_EQ(missed[0].title, QStringLiteral("Ztracené dílo"));
    }
    // A file of version 2 never asks the works database again.
    HistoryStore again(path, options);
    EXPECT_EQ(asked, 1);
}

struct DamagedCase {
    const char* name;
    std::string (*bytes)(const TempFolder&);
};

std::string NotADatabase(const TempFolder&) { return "[Okruhy]\r\n1=0\r\n"; }

// A real history whose pages past the first are overwritten.
std::string CorruptDatabase(const TempFolder& folder)
{
    const auto path = folder / "zdroj.sqlite";
    {
        HistoryStore store(path);
        for (int i = 0; i < 40; ++i)
            store.Record(SampleTest(i, TestMode::Classic, TestEnd::LastWork, 20));
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    std::string bytes = TempFolder::ReadFile(path);
    for (std::size_t i = 4096; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(i * 31);
    return bytes;
}

// A real history with a few tests, spoiled by one statement on the file's own
// connection, its journal folded in.
std::string SpoiledHistory(const TempFolder& folder, const char* name, const QStringList& statements)
{
    const auto path = folder / name;
    {
        HistoryStore store(path);
        for (int i = 0; i < 5; ++i)
            store.Record(SampleTest(i, TestMode::Classic, TestEnd::LastWork, 20));
        for (const QString& statement : statements) {
            QSqlQuery q(store.database());
            EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
        }
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return TempFolder::ReadFile(path);
}

std::string NegativeVersion(const TempFolder& folder)
{
    return SpoiledHistory(folder, "zaporna.sqlite", {QStringLiteral("PRAGMA user_version = -1")});
}

std::string TablesAtVersionZero(const TempFolder& folder)
{
    return SpoiledHistory(folder, "nula.sqlite", {QStringLiteral("PRAGMA user_version = 0")});
}

// An index that no longer matches its table: the quick check passes, the
// integrity check does not.
std::string IndexNotMatchingItsTable(const TempFolder& folder)
{
    const std::string bytes = SpoiledHistory(
        folder, "index.sqlite",
        {QStringLiteral("PRAGMA writable_schema = ON"),
         QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX answers_test ON answers(title)' "
                        "WHERE name = 'answers_test'")});
    const auto copy = folder.Write("index-kopie.sqlite", bytes);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("index-check"));
    db.setDatabaseName(QString::fromStdString(copy.string()));
    EXPECT_TRUE(db.open());
    EXPECT_EQ(One(db, QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    EXPECT_NE(One(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("index-check"));
    return bytes;
}

class DamagedHistoryTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedHistoryTest, IsSetAsideUnderADatedNameAndANewOneStarted)
{
    TempFolder folder;
    const std::string bytes = GetParam().bytes(folder);
    const auto path = folder.Write("historie.sqlite", bytes);
    HistoryStore store(path);
    ASSERT_TRUE(store.setAsidePath());
    const auto aside = *store.setAsidePath();
    EXPECT_EQ(TempFolder::ReadFile(aside), bytes);
    const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    EXPECT_NE(aside.filename().string().find(date), std::string::npos) << aside;
    EXPECT_EQ(aside.parent_path(), path.parent_path());
    EXPECT_EQ(store.TestCount(), 0);
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));
    EXPECT_EQ(store.TestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedHistoryTest,
                         ::testing::Values(DamagedCase{"NotSqlite", NotADatabase},
                                           DamagedCase{"Corrupt", CorruptDatabase},
                                           DamagedCase{"NegativeVersion", NegativeVersion},
                                           DamagedCase{"TablesAtVersionZero", TablesAtVersionZero},
                                           DamagedCase{"IndexNotMatchingItsTable", IndexNotMatchingItsTable}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another process (a backup or sync tool) cuts the open file short: every
// read and write then fails with a reason or reads what is left, and never
// ends the program with a signal.
TEST(HistoryFaults, FileTruncatedByAnotherProcessGivesErrorsNotASignal)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    HistoryStore store(path);
    for (int i = 0; i < 300; ++i)
        store.Record(SampleTest(i, TestMode::Classic, TestEnd::LastWork, 20));
    QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_EQ(store.Tests().size(), 300u);
    for (const off_t size : {off_t(64 * 1024), off_t(4096), off_t(0)}) {
        const std::string command = "truncate -s " + std::to_string(size) + " '" + path.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto survives = [](auto&& call) {
            try {
                call();
            } catch (const FileError& error) {
                EXPECT_NE(std::string(error.what()).find("historie.sqlite"), std::string::npos) << error.what();
            }
        };
        survives([&] { store.Tests(); });
        survives([&] { store.Test(SampleTest(150, TestMode::Classic, TestEnd::LastWork).id); });
        survives([&] { store.MostMissed(20); });
        survives([&] { store.TopicSuccesses(); });
        survives([&] { store.Record(SampleTest(1000 + static_cast<int>(size), TestMode::Classic, TestEnd::LastWork, 20)); });
    }
}

// A damaged file that slipped past the opening's check (opened without it,
// as after the check of another connection): the write says it is damaged,
// and the next opening told so sets it aside at once.
TEST(HistoryFaults, DamageFoundByAWriteIsSetAsideAtTheNextOpening)
{
    TempFolder folder;
    const std::string bytes = CorruptDatabase(folder);
    const auto path = folder.Write("historie.sqlite", bytes);
    HistoryOptions unchecked;
    unchecked.check = false;
    bool damaged = false;
    try {
        HistoryStore store(path, unchecked);
        for (int i = 100; i < 140; ++i)
            store.Record(SampleTest(i, TestMode::Classic, TestEnd::LastWork, 20));
    } catch (const DamagedHistoryError&) {
        damaged = true;
    }
    ASSERT_TRUE(damaged);
    HistoryOptions told;
    told.knownDamaged = true;
    HistoryStore store(path, told);
    ASSERT_TRUE(store.setAsidePath());
    EXPECT_EQ(TempFolder::ReadFile(*store.setAsidePath()), bytes);
    store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork, 20));
    EXPECT_EQ(store.TestCount(), 1);
}

// Two damaged files set aside in the same second: neither is lost.
TEST(HistoryFaults, DamagedFilesSetAsideInOneSecondAreBothKept)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    std::vector<std::filesystem::path> asides;
    for (const char* bytes : {"první poškozený", "druhý poškozený", "třetí poškozený"}) {
        TempFolder::WriteFile(path, bytes);
        HistoryStore store(path);
        ASSERT_TRUE(store.setAsidePath());
        asides.push_back(*store.setAsidePath());
    }
    EXPECT_EQ(TempFolder::ReadFile(asides[0]), "první poškozený");
    EXPECT_EQ(TempFolder::ReadFile(asides[1]), "druhý poškozený");
    EXPECT_EQ(TempFolder::ReadFile(asides[2]), "třetí poškozený");
}

TEST(HistoryStore, NewerSchemaIsOpenedReadOnly)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    {
        HistoryStore store(path);
        store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));
        ASSERT_TRUE(QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1)));
    }
    HistoryStore store(path);
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(store.schemaVersion(), kSchemaVersion + 1);
    EXPECT_EQ(store.Tests().size(), 1u);
    EXPECT_THROW(store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork)), FileError);
    EXPECT_THROW(store.Clear(), FileError);
    EXPECT_EQ(store.TestCount(), 1);
}

// Runs `check` where the history cannot be written: as root in a child
// process of the user "nobody", else with the write bits taken away.
bool PassesWithoutWriteAccess(const std::filesystem::path& folder, const std::function<bool()>& check)
{
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
    std::filesystem::permissions(folder, readOnly);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    bool passed = false;
    if (::getuid() != 0) {
        passed = check();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            ::_exit(check() ? 0 : 1);
        }
        int status = -1;
        passed = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return passed;
}

// Whether the action throws a FileError naming the file and the reason.
template <typename Action>
::testing::AssertionResult FailsWith(const std::filesystem::path& path, const std::string& reason, Action action)
{
    try {
        action();
    } catch (const FileError& error) {
        const std::string message = error.what();
        if (message.find(path.string()) != std::string::npos && message.find(reason) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message: " << message;
    }
    return ::testing::AssertionFailure() << "no FileError";
}

TEST(HistoryFaults, ReadOnlyFileCanBeReadButNotWritten)
{
    TempFolder folder;
    const auto root = folder / "ro";
    std::filesystem::create_directories(root);
    const auto path = root / "historie.sqlite";
    {
        HistoryStore store(path);
        store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    EXPECT_TRUE(PassesWithoutWriteAccess(root, [&path] {
        try {
            HistoryStore store(path);
            if (store.Tests().size() != 1)
                return false;
            return bool(FailsWith(path, "jen pro čtení", [&] { store.Record(SampleTest(1, TestMode::Real, TestEnd::Clock)); }));
        } catch (const std::exception&) {
            return false;
        }
    }));
}

TEST(HistoryFaults, EachFaultNamesTheFileAndTheReason)
{
    TempFolder folder;
    // A folder in the file's place.
    std::filesystem::create_directories(folder / "slozka.sqlite");
    EXPECT_TRUE(FailsWith(folder / "slozka.sqlite", "je to složka", [&] { HistoryStore store(folder / "slozka.sqlite"); }));

    // Locked by another copy for longer than the timeout; the next record goes through.
    const auto path = folder / "historie.sqlite";
    HistoryStore store(path, HistoryOptions{50});
    HistoryStore other(path);
    ASSERT_TRUE(QSqlQuery(other.database()).exec(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_TRUE(FailsWith(path, "jiná kopie programu", [&] { store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork)); }));
    ASSERT_TRUE(QSqlQuery(other.database()).exec(QStringLiteral("ROLLBACK")));
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));

    // The disk full: the file may not grow by a page.
    const int pages = One(store.database(), QStringLiteral("PRAGMA page_count")).toInt();
    One(store.database(), QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    EXPECT_TRUE(FailsWith(path, "není místo", [&] { store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork, 200)); }));
    EXPECT_EQ(store.TestCount(), 1);
}

// A process killed while it records keeps every test whose record returned
// before, and leaves a file that opens without being set aside.
TEST(HistoryStore, KilledWhileRecordingKeepsEveryTestRecordedBefore)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    { HistoryStore created(path); }
    for (const int killAfterMs : {5, 20, 60}) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            HistoryStore store(path);
            for (int index = 0;; ++index) {
                store.Record(SampleTest(killAfterMs * 1000 + index, TestMode::Classic, TestEnd::LastWork, 20));
                const char done = 1;
                if (::write(pipeEnds[1], &done, 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int recorded = 0;
        char done = 0;
        while (::read(pipeEnds[0], &done, 1) == 1)
            ++recorded;
        ::close(pipeEnds[0]);

        HistoryStore store(path);
        EXPECT_FALSE(store.setAsidePath()) << killAfterMs;
        QSqlQuery count(store.database());
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM tests WHERE id >= ? AND id < ?"));
        count.addBindValue(SampleTest(killAfterMs * 1000, TestMode::Classic, TestEnd::LastWork).id);
        count.addBindValue(SampleTest(killAfterMs * 1000 + 999, TestMode::Classic, TestEnd::LastWork).id);
        ASSERT_TRUE(count.exec() && count.next());
        EXPECT_GE(count.value(0).toInt(), recorded) << killAfterMs;
        EXPECT_EQ(One(store.database(), QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), 20 * store.TestCount());
    }
}

// Another user of the machine must not read a student's results, nor take
// the id of a test still waiting to be sent.
TEST(HistoryFile, IsReadableByItsOwnerAloneNewOrOld)
{
    const TempFolder folder;
    const auto modeOf = [](const std::filesystem::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
        return status.st_mode & 0777;
    };
    const mode_t before = ::umask(022);
    {
        HistoryStore store(folder / "nova.sqlite");
        store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork));
        EXPECT_EQ(modeOf(folder / "nova.sqlite"), 0600u);
        if (std::filesystem::exists(folder / "nova.sqlite-wal")) {
            EXPECT_EQ(modeOf(folder / "nova.sqlite-wal"), 0600u);
        }
    }
    {
        HistoryStore store(folder / "stara.sqlite");
        store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork));
    }
    ::chmod((folder / "stara.sqlite").c_str(), 0644);
    HistoryStore reopened(folder / "stara.sqlite");
    EXPECT_EQ(modeOf(folder / "stara.sqlite"), 0600u);
    EXPECT_EQ(reopened.TestCount(), 1);
    ::umask(before);
}

} // namespace
} // namespace verzant::history
