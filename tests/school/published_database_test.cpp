// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The works databases a teacher publishes for the class: who may publish and
// read, a student's program starting on the newest version and keeping it
// offline, the version a test names, the teacher's check against that
// version, and the schema upgraded in place.
#include "class_window/form_trida.h"
#include "full_disk.h"
#include "platform/message_box.h"
#include "school/published_database.h"
#include "school/school_payload.h"
#include "school/server_session.h"
#include "school_server.h"
#include "services/school_database_service.h"
#include "temp_folder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace verzant::school;

QString Options(const char* login) { return SchoolServer().ConnectOptions(QString::fromLatin1(login)); }

// A works database of one topic whose works "Dílo N" are by "AutorN", but
// for the works given, which are by "Jiný" (code page 1250, CR LF).
std::string Works(std::initializer_list<int> byOthers = {}, const char* topic = "Okruh")
{
    std::string works = std::string("-*-\r\n") + topic + "\r\n";
    for (int number = 1; number <= 20; ++number) {
        const bool other = std::find(byOthers.begin(), byOthers.end(), number) != byOthers.end();
        works += "++\r\nD\xEDlo " + std::to_string(number) + "\r\n" +
                 (other ? std::string("Jin\xFD") : "Autor" + std::to_string(number)) + "\r\n\r\n";
    }
    return works;
}

class PublishedDatabases : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSchoolServer();
        SchoolServer().Psql(QStringLiteral("TRUNCATE verzant.works_databases CASCADE"));
    }
    static int Publish(const std::string& bytes)
    {
        const ServerAnswer<int> published = PublishDatabase(Options("ucitel"), bytes);
        EXPECT_FALSE(published.Failed()) << published.error.toStdString();
        return published.value.value_or(0);
    }
};

TEST_F(PublishedDatabases, ATeacherPublishesVersionsAndStudentsReadTheNewest)
{
    EXPECT_EQ(Publish(Works()), 1);
    EXPECT_EQ(Publish(Works()), 1); // the same bytes again: no new version
    EXPECT_EQ(Publish(Works({1})), 2);

    const ServerAnswer<PublishedDatabase> newest = FetchNewestDatabase(Options("zak1"), std::nullopt, true);
    ASSERT_FALSE(newest.Failed()) << newest.error.toStdString();
    ASSERT_TRUE(newest.value);
    EXPECT_EQ(newest.value->version, 2);
    EXPECT_EQ(newest.value->bytes, QByteArray::fromStdString(Works({1})));
    EXPECT_EQ(newest.value->publishedBy, QStringLiteral("ucitel"));
    EXPECT_LT(newest.value->publishedAt.secsTo(QDateTime::currentDateTimeUtc()), 60);
    EXPECT_FALSE(newest.value->forTeacher);
    // A program holding that version gets no bytes again.
    const auto again = FetchNewestDatabase(Options("zak1"), 2, true);
    ASSERT_TRUE(again.value);
    EXPECT_EQ(again.value->bytes, std::nullopt);
    EXPECT_TRUE(FetchNewestDatabase(Options("ucitel"), std::nullopt, false).value->forTeacher);
    // The teacher reads any version whole.
    const auto first = FetchDatabaseVersion(Options("ucitel"), 1);
    ASSERT_TRUE(first.value);
    EXPECT_EQ(first.value->bytes, QByteArray::fromStdString(Works()));
    EXPECT_FALSE(FetchDatabaseVersion(Options("ucitel"), 9).value);
    // Nothing published: no row, no error.
    SchoolServer().Psql(QStringLiteral("TRUNCATE verzant.works_databases CASCADE"));
    const auto none = FetchNewestDatabase(Options("zak1"), std::nullopt, true);
    EXPECT_FALSE(none.Failed()) << none.error.toStdString();
    EXPECT_FALSE(none.value);
}

TEST_F(PublishedDatabases, OnlyATeacherPublishesAndNothingOverTheLimit)
{
    const ServerAnswer<int> byStudent = PublishDatabase(Options("zak1"), Works());
    EXPECT_TRUE(byStudent.error.startsWith(QStringLiteral("Databázi děl smí zveřejnit jen učitel"))) << byStudent.error.toStdString();
    EXPECT_TRUE(FetchDatabaseVersion(Options("zak1"), 1).Failed());
    QSqlDatabase student = ConnectAs(QStringLiteral("zak1"));
    ASSERT_TRUE(student.open());
    for (const char* sql : {"INSERT INTO verzant.works_databases VALUES (1, '\\x41', '\\x41', now(), 'zak1')",
                            "SELECT count(*) FROM verzant.works_databases",
                            "UPDATE verzant.settings SET value = 1 WHERE name = 'works_database_bytes'"}) {
        QSqlQuery query(student);
        EXPECT_FALSE(query.exec(QString::fromLatin1(sql))) << sql;
    }
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.works_databases")), "0\n");

    SchoolServer().Psql(QStringLiteral("UPDATE verzant.settings SET value = 100 WHERE name = 'works_database_bytes'"));
    const ServerAnswer<int> tooLarge = PublishDatabase(Options("ucitel"), std::string(101, 'x'));
    SchoolServer().Psql(
        QStringLiteral("UPDATE verzant.settings SET value = 16777216 WHERE name = 'works_database_bytes'"));
    EXPECT_TRUE(tooLarge.error.startsWith(QStringLiteral("Server školy databázi děl odmítl."))) << tooLarge.error.toStdString();
    EXPECT_TRUE(PublishDatabase(Options("ucitel"), "").Failed());
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.works_databases")), "0\n");
}

// The program, copied into a folder of its own with the shipped database
// beside it (portable): its copy of the school's database lies there too.
class StudentsProgram {
public:
    StudentsProgram()
    {
        std::filesystem::copy_file(VERZANT_PROGRAM, folder / "verzant");
        std::filesystem::copy_file(std::filesystem::path(VERZANT_PROGRAM).parent_path() / "verzant.ini",
                                   folder / "verzant.ini");
        std::filesystem::create_directories(folder / "system" / "verzant");
        folder.Write("system/verzant/skola.ini", "[Skola]\nspojeni=" + Options("zak1").toStdString() + "\n");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QString::fromStdString((folder / "system").string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    // Runs it to its end; what it printed.
    QString Run(const QStringList& arguments) const
    {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QString::fromStdString((folder / "verzant").string()), arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    // Starts it with its window, waits until `done` holds or `waitMs` have
    // passed, and ends it as a logout does.
    template <typename Done>
    void RunUntil(Done done, int waitMs = 20000) const
    {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QString::fromStdString((folder / "verzant").string()), {});
        ASSERT_TRUE(run.waitForStarted());
        const bool waited = QTest::qWaitFor(done, waitMs);
        static_cast<void>(waited); // either way the program is ended
        ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
        EXPECT_TRUE(run.waitForFinished(15000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    }
    std::filesystem::path Copy() const { return folder / "skolni-databaze.ini"; }

    TempFolder folder;
    QProcessEnvironment environment;
};

TEST_F(PublishedDatabases, AStudentsProgramStartsOnTheNewestVersionAndKeepsItOffline)
{
    Publish(Works());
    Publish(Works({1}, "Školní seznam"));
    const StudentsProgram program;
    program.RunUntil([&program] { return ReadKeptDatabase(program.Copy()).has_value(); });
    EXPECT_EQ(TempFolder::ReadFile(program.Copy()), Works({1}, "Školní seznam"));
    ASSERT_TRUE(ReadKeptDatabase(program.Copy()));
    EXPECT_EQ(ReadKeptDatabase(program.Copy())->version, 2);
    // The next start reads it: the check of "the database the program uses".
    EXPECT_TRUE(program.Run({QStringLiteral("--check")}).contains(QStringLiteral("skolni-databaze.ini: záznamů 20")));

    // A newer version while the server is down: the last one fetched stays,
    // and says so.
    Publish(Works({2}));
    SchoolServer().Stop(QStringLiteral("fast"));
    program.RunUntil([] { return false; }, 1500);
    EXPECT_EQ(ReadKeptDatabase(program.Copy())->version, 2);
    SchoolConfig config{.iniPath = QStringLiteral("skola.ini"), .connectOptions = Options("zak1"), .error = {}};
    SchoolDatabaseService& service = SchoolDatabaseService::Instance();
    int replaced = 0;
    QString told;
    const auto listening = QObject::connect(&service, &SchoolDatabaseService::StateChanged,
                                            [&told](const QString& text) { told = text; });
    service.Start(config, program.Copy(), [] { return false; }, [&replaced] { ++replaced; });
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.Fetching(); }, 20000));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Databáze školy, verze 2 z "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral(" (poslední stažená)"))) << told.toStdString();
    EXPECT_EQ(service.VersionOf(QString::fromStdString(program.Copy().string())), 2);
    EXPECT_EQ(service.VersionOf(QString::fromStdString((program.folder / "verzant.ini").string())), std::nullopt);
    service.Stop();

    // Back online, with a test running: the new version waits for its end,
    // then replaces the copy and is handed to the window.
    SchoolServer().Start();
    bool running = true;
    service.Start(config, program.Copy(), [&running] { return running; }, [&replaced] { ++replaced; });
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.Fetching(); }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(ReadKeptDatabase(program.Copy())->version, 2);
    EXPECT_EQ(replaced, 0);
    running = false;
    ASSERT_TRUE(QTest::qWaitFor([&replaced] { return replaced == 1; }, 10000));
    EXPECT_EQ(TempFolder::ReadFile(program.Copy()), Works({2}));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Databáze školy, verze 3 z "))) << told.toStdString();
    EXPECT_FALSE(told.endsWith(QStringLiteral(" (poslední stažená)")));
    service.Stop();

    // A copy cut short by another process counts no more: the program goes
    // back to its own database rather than claim a version it does not hold.
    TempFolder::WriteFile(program.Copy(), Works({2}).substr(0, 100));
    EXPECT_FALSE(ReadKeptDatabase(program.Copy()));
    EXPECT_TRUE(program.Run({QStringLiteral("--check")}).contains(QStringLiteral("verzant.ini: záznamů")));

    // A teacher's program keeps her own database, the one she publishes.
    const TempFolder teachers;
    config.connectOptions = Options("ucitel");
    service.Start(config, teachers / "skolni-databaze.ini", [] { return false; }, [&replaced] { ++replaced; });
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.Fetching(); }, 20000));
    service.Stop();
    EXPECT_FALSE(std::filesystem::exists(teachers / "skolni-databaze.ini"));
    QObject::disconnect(listening);
}

// A new version that finds the disk full leaves the copy as it was, whole
// and agreeing with its version, and the window is not told of a new one.
TEST_F(PublishedDatabases, AFullDiskKeepsTheLastCopyWhole)
{
    const FullDisk disk;
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const std::filesystem::path copy = disk.path() / "skolni-databaze.ini";
    KeepDatabase(copy, *FetchDatabaseVersion(Options("ucitel"), Publish(Works())).value);
    Publish(Works({1, 2, 3}));
    ASSERT_TRUE(disk.Fill());
    SchoolDatabaseService& service = SchoolDatabaseService::Instance();
    int replaced = 0;
    service.Start(SchoolConfig{.iniPath = QStringLiteral("skola.ini"), .connectOptions = Options("zak1"), .error = {}},
                  copy, [] { return false; }, [&replaced] { ++replaced; });
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.Fetching(); }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(service.VersionOf(QString::fromStdString(copy.string())), 1);
    service.Stop();
    EXPECT_EQ(TempFolder::ReadFile(copy), Works());
    ASSERT_TRUE(ReadKeptDatabase(copy));
    EXPECT_EQ(ReadKeptDatabase(copy)->version, 1);
}

QByteArray PayloadNaming(const verzant::history::FinishedTest& test, const QJsonValue& version)
{
    QJsonObject payload = QJsonDocument::fromJson(SchoolPayload(test)).object();
    payload.insert(QStringLiteral("database_version"), version);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// The answers of a test are judged against the version it names, those of a
// test naming none against the teacher's own database.
TEST_F(PublishedDatabases, ATestsVersionArrivesAndTheTeachersCheckUsesIt)
{
    const int version = Publish(Works({1}));
    const TempFolder folder;
    folder.Write("verzant.ini", Works({3, 4, 5}));
    const QDateTime day(QDate(2026, 11, 4), QTime(8, 0), Qt::UTC);
    auto named = SampleTest(QStringLiteral("novakova"), 18, day);
    named.databaseVersion = version;
    auto unnamed = SampleTest(QStringLiteral("novakova"), 18, day.addDays(1));
    const auto call = [](const QByteArray& payload) {
        ServerFailure failure;
        const auto session = ServerSession::Connect(Options("zak1"), failure);
        return session ? session->Call("SELECT verzant.zapis_test($1::json)", payload) : ServerReply{};
    };
    EXPECT_TRUE(call(SchoolPayload(named)).ok);
    EXPECT_TRUE(call(SchoolPayload(unnamed)).ok);
    // A version never published, or no number, is refused; null is an older program's.
    for (const QJsonValue& wrong : {QJsonValue(version + 5), QJsonValue(QStringLiteral("1")), QJsonValue(0)}) {
        auto other = SampleTest(QStringLiteral("novakova"), 18, day);
        const ServerReply refused = call(PayloadNaming(other, wrong));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.sqlState, QStringLiteral("22023")) << refused.message.toStdString();
    }
    EXPECT_TRUE(call(PayloadNaming(SampleTest(QStringLiteral("svoboda"), 10, day), QJsonValue())).ok);
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT coalesce(database_version, 0) FROM verzant.tests "
                                                 "ORDER BY user_name, ended")),
              QByteArray::number(version) + "\n0\n0\n");

    SetMessageHandler([](const MessageRequest& request) {
        ADD_FAILURE() << request.text.toStdString();
        return ModalResult::Ok;
    });
    QSqlDatabase teacher = ConnectAs(QStringLiteral("ucitel"));
    ASSERT_TRUE(teacher.open());
    FormTrida window(teacher, folder / "verzant.ini");
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Settled(); }, 20000));
    window.ZaciTable->selectRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Settled(); }, 20000));
    ASSERT_EQ(window.ZaciTable->item(0, 0)->text(), QStringLiteral("novakova"));
    ASSERT_EQ(window.TestyZakaTable->rowCount(), 2);
    QStringList checks;
    for (int row = 0; row < 2; ++row)
        checks.append(window.TestyZakaTable->item(row, 0)->text() + u' ' + window.TestyZakaTable->item(row, 4)->text());
    checks.sort();
    EXPECT_EQ(checks, (QStringList{QStringLiteral("4. 11. 2026 8:00 neověřeno: 1 odpověď nesouhlasí s databází"),
                                   QStringLiteral("5. 11. 2026 8:00 neověřeno: 3 odpovědi nesouhlasí s databází")}))
        << checks.join(u'|').toStdString();
    SetMessageHandler({});
}

// The schema of the previous version, holding a test, upgraded by this one
// applied twice: the test stays, the published databases come.
TEST_F(PublishedDatabases, SkolaSqlUpgradesThePreviousSchemaInPlace)
{
    SchoolServer().Psql(QStringLiteral("DROP DATABASE IF EXISTS predchozi"));
    SchoolServer().Psql(QStringLiteral("CREATE DATABASE predchozi"));
    const auto script = [](const char* path) {
        QFile file(QString::fromLatin1(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll();
    };
    SchoolServer().PsqlScriptIn(QStringLiteral("predchozi"), script(VERZANT_SECOND_SCHOOL_SQL));
    const QString student = QStringLiteral("host='%1' dbname=predchozi user=zak1").arg(SchoolServer().SocketFolder());
    const QString teacher = QStringLiteral("host='%1' dbname=predchozi user=ucitel").arg(SchoolServer().SocketFolder());
    ServerFailure failure;
    {
        const auto session = ServerSession::Connect(student, failure);
        ASSERT_TRUE(session) << failure.serverText.toStdString();
        ASSERT_TRUE(session->Call("SELECT verzant.zapis_test($1::json)",
                                  SchoolPayload(SampleTest(QStringLiteral("dvorak"), 12, QDateTime::currentDateTimeUtc())))
                        .ok);
    }
    EXPECT_TRUE(PublishDatabase(teacher, Works()).Failed());
    SchoolServer().PsqlScriptIn(QStringLiteral("predchozi"), script(VERZANT_SCHOOL_SQL));
    SchoolServer().PsqlScriptIn(QStringLiteral("predchozi"), script(VERZANT_SCHOOL_SQL));
    LiftStudentLimits();
    const auto in = [](const QString& sql) { return SchoolServer().PsqlIn(QStringLiteral("predchozi"), sql); };
    EXPECT_EQ(in(QStringLiteral("SELECT verzant.schema_version()")), "3\n");
    EXPECT_EQ(in(QStringLiteral("SELECT count(*), count(database_version) FROM verzant.tests")), "1|0\n");
    const ServerAnswer<int> published = PublishDatabase(teacher, Works());
    EXPECT_EQ(published.value, 1) << published.error.toStdString();
    auto named = SampleTest(QStringLiteral("dvorak"), 14, QDateTime::currentDateTimeUtc());
    named.databaseVersion = 1;
    const auto session = ServerSession::Connect(student, failure);
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->Call("SELECT verzant.zapis_test($1::json)", SchoolPayload(named)).ok);
    EXPECT_EQ(in(QStringLiteral("SELECT count(*), count(database_version) FROM verzant.class_tests")), "2|1\n");
}

} // namespace
