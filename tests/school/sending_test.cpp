// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sending the history's outbox to a real server: nothing lost while it is
// down, nothing stored twice, a refused test kept aside, the login's faults
// told in Czech; and skola.ini.
#include "history/history_store.h"
#include "school/class_report.h"
#include "school/exam_list_payload.h"
#include "school/outbox.h"
#include "school/school_config.h"
#include "school/school_payload.h"
#include "school/school_sender.h"
#include "school/server_session.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace verzant;
using namespace verzant::school;

namespace {

int ServerCount(const QString& where = QStringLiteral("true"))
{
    return SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.tests WHERE %1").arg(where)).trimmed().toInt();
}

class Sending : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSchoolServer();
        store = std::make_unique<history::HistoryStore>(folder / "historie.sqlite");
        QueueEveryRecordedTest(*store);
    }
    history::FinishedTest RecordTest(int good)
    {
        const auto test = SampleTest(QStringLiteral("novakova"), good, QDateTime::currentDateTimeUtc());
        store->Record(test);
        return test;
    }
    TempFolder folder;
    std::unique_ptr<history::HistoryStore> store;
};

TEST_F(Sending, TestsWaitWhileTheServerIsDownAndArriveOnceAfterwards)
{
    RecordTest(10);
    RecordTest(15);
    RecordTest(20);
    SchoolSender sender(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")));

    SchoolServer().Stop(QStringLiteral("immediate"));
    const OutboxState down = sender.SendWaiting();
    SchoolServer().Start();
    EXPECT_EQ(down.waiting, 3);
    EXPECT_TRUE(down.lastError.startsWith(QStringLiteral("Server školy není dostupný."))) << down.lastError.toStdString();
    EXPECT_EQ(ReadOutboxState(store->database()), down);

    const auto fourth = RecordTest(5);
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    EXPECT_EQ(ServerCount(), 4);

    // The server committed but the entry stayed (the program was killed
    // before removing it): sent again, it is still stored once.
    QueueForSchool(store->database(), fourth.id);
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    EXPECT_EQ(ServerCount(), 4);
    EXPECT_EQ(ServerCount(QStringLiteral("id = '%1' AND good = 5").arg(fourth.id)), 1);
}

TEST_F(Sending, TheExamListWaitsWhileTheServerIsDownAndOnlyTheNewestArrives)
{
    SchoolSender sender(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")));
    SentExamList list{.userName = QStringLiteral("novakova"),
                      .changed = QDateTime::currentDateTimeUtc().addSecs(-60),
                      .rules = QStringLiteral("Pravidla maturitní zkoušky"),
                      .complete = false,
                      .missing = {},
                      .works = {{QStringLiteral("Kytice"), QStringLiteral("Karel Jaromír Erben"), 2,
                                 QStringLiteral("poezie"), QStringLiteral("Romantismus")}}};
    sender.QueueExamList(ExamListPayload(list));
    SchoolServer().Stop(QStringLiteral("immediate"));
    for (int round = 0; round < 2; ++round)
        sender.SendWaiting();
    SchoolServer().Start();
    EXPECT_TRUE(sender.ExamListWaiting());
    list.changed = QDateTime::currentDateTimeUtc();
    list.works.push_back({QStringLiteral("R.U.R."), QStringLiteral("Karel Čapek"), 4, QStringLiteral("drama"), {}});
    sender.QueueExamList(ExamListPayload(list));
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    EXPECT_FALSE(sender.ExamListWaiting());
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT login, jsonb_array_length(works) FROM verzant.exam_lists")),
              "zak1|2\n");
}

// A round holds its connection only while it sends: a school's programs,
// open all day, leave the server's connections to those sending now.
TEST_F(Sending, NoConnectionOutlivesARoundAndARestartBetweenRoundsCostsNothing)
{
    SchoolSender sender(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")));
    const auto connections = [] {
        return SchoolServer()
            .Psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = 'zak1'"))
            .trimmed()
            .toInt();
    };
    const int before = connections();
    RecordTest(12);
    EXPECT_EQ(sender.SendWaiting().waiting, 0);
    EXPECT_EQ(connections(), before);
    SchoolServer().Stop(QStringLiteral("immediate"));
    SchoolServer().Start();
    RecordTest(13);
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    EXPECT_EQ(connections(), 0);
    EXPECT_EQ(ServerCount(), 2);
}

// The statement's result arrives before its commit: a commit that fails (or
// a server that dies in between) leaves the test waiting, never gone.
TEST_F(Sending, ATestWhoseCommitFailsAfterItsResultStaysWaiting)
{
    SchoolServer().Psql(QStringLiteral(
        "CREATE FUNCTION public.refuse_commit() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'commit refused' USING ERRCODE = '40001'; END $$; "
        "CREATE CONSTRAINT TRIGGER refuse_commit AFTER INSERT ON verzant.tests DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION public.refuse_commit()"));
    RecordTest(9);
    SchoolSender sender(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")));
    const OutboxState refused = sender.SendWaiting();
    SchoolServer().Psql(QStringLiteral("DROP TRIGGER refuse_commit ON verzant.tests; DROP FUNCTION public.refuse_commit()"));
    EXPECT_EQ(refused.waiting, 1);
    EXPECT_EQ(refused.rejected, 0);
    EXPECT_EQ(ServerCount(), 0);
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    EXPECT_EQ(ServerCount(), 1);
}

// A test an older server refused goes again once the server's schema is newer.
TEST_F(Sending, TestsAnOlderSchemaRefusedAreSentAfterTheUpgrade)
{
    SchoolServer().Psql(QStringLiteral("DROP DATABASE IF EXISTS stara"));
    SchoolServer().Psql(QStringLiteral("CREATE DATABASE stara"));
    const auto script = [](const char* path) {
        QFile file(QString::fromLatin1(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll();
    };
    SchoolServer().PsqlScriptIn(QStringLiteral("stara"), script(VERZANT_FIRST_SCHOOL_SQL));
    const QString options = QStringLiteral("host='%1' dbname=stara user=zak1").arg(SchoolServer().SocketFolder());

    // A test of a program as old as the schema, without the answers' topics.
    {
        QJsonObject older = QJsonDocument::fromJson(SchoolPayload(SampleTest(QStringLiteral("dvorak"), 10,
                                                                             QDateTime::currentDateTimeUtc())))
                                .object();
        QJsonArray works = older[QStringLiteral("works")].toArray();
        for (auto work = works.begin(); work != works.end(); ++work) {
            QJsonObject without = work->toObject();
            without.remove(QStringLiteral("topic"));
            *work = without;
        }
        older[QStringLiteral("works")] = works;
        ServerFailure failure;
        const auto session = ServerSession::Connect(options, failure);
        ASSERT_TRUE(session) << failure.serverText.toStdString();
        ASSERT_TRUE(session->Call("SELECT verzant.zapis_test($1::json)",
                                  QJsonDocument(older).toJson(QJsonDocument::Compact))
                        .ok);
    }
    // Refused: a skip, and the answers' topics of this program.
    auto skipping = SampleTest(QStringLiteral("novakova"), 15, QDateTime::currentDateTimeUtc());
    skipping.works.insert(skipping.works.begin() + 2,
                          {.number = 3, .title = QStringLiteral("Přeskočené"), .surname = {}, .firstName = {},
                           .outcome = history::WorkOutcome::Skipped, .correctAuthors = QStringLiteral("Někdo")});
    skipping.skipped = 1;
    store->Record(skipping);
    RecordTest(11);
    SchoolSender sender(folder / "historie.sqlite", options);
    const OutboxState old = sender.SendWaiting();
    EXPECT_EQ(old.rejected, 2);
    EXPECT_TRUE(old.lastError.startsWith(QStringLiteral("Server školy odmítl test jako neplatný."))) << old.lastError.toStdString();
    EXPECT_EQ(sender.SendWaiting().rejected, 2); // the same server: not again

    // Upgraded in place, twice: what it stored stays, the refused test comes.
    SchoolServer().PsqlScriptIn(QStringLiteral("stara"), script(VERZANT_SCHOOL_SQL));
    SchoolServer().PsqlScriptIn(QStringLiteral("stara"), script(VERZANT_SCHOOL_SQL));
    // It set the school's limits on every student login: the other tests'
    // logins go without them again.
    LiftStudentLimits();
    EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    const auto inOld = [](const QString& sql) {
        return SchoolServer().PsqlIn(QStringLiteral("stara"), sql);
    };
    EXPECT_EQ(inOld(QStringLiteral("SELECT count(*), sum(skipped) FROM verzant.tests")), "3|1\n");
    EXPECT_EQ(inOld(QStringLiteral("SELECT count(*) FROM verzant.answers")), "61\n");
    EXPECT_EQ(inOld(QStringLiteral("SELECT verzant.schema_version()")), "2\n");
    // The test stored before the upgrade counts in its topics too, once.
    EXPECT_EQ(inOld(QStringLiteral("SELECT string_agg(topic || ':' || tests || ':' || success, ',' ORDER BY topic) "
                                   "FROM verzant.class_topics")),
              QStringLiteral("Antická literatura:3:60.0,Česká literatura 20. století:3:60.0\n").toUtf8());
}

TEST_F(Sending, ATestTheServerRefusesIsKeptAsideAndNotSentAgain)
{
    auto invalid = SampleTest(QStringLiteral("novakova"), 3, QDateTime::currentDateTimeUtc());
    invalid.grade = 1;
    store->Record(invalid);
    RecordTest(18);
    SchoolSender sender(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")));
    const OutboxState state = sender.SendWaiting();
    EXPECT_EQ(state.waiting, 0);
    EXPECT_EQ(state.rejected, 1);
    EXPECT_EQ(state.lastError,
              QStringLiteral("Server školy odmítl test jako neplatný. (známka neodpovídá počtu dobrých odpovědí)"));
    EXPECT_EQ(sender.SendWaiting(), state);
    QSqlQuery attempts(store->database());
    ASSERT_TRUE(attempts.exec(QStringLiteral("SELECT attempts, rejected FROM outbox")) && attempts.next());
    EXPECT_EQ(attempts.value(0).toInt(), 1);
    EXPECT_EQ(ServerCount(), 1);
}

TEST_F(Sending, RefusedConnectionsKeepTheTestsWithTheReasonInCzech)
{
    RecordTest(14);
    const QString socket = SchoolServer().SocketFolder();
    const std::vector<std::pair<QString, QString>> cases{
        {SchoolServer().ConnectOptions(QStringLiteral("nikdo")),
         QStringLiteral("Server školy odmítl přihlášení: tento účet na něm nemá přístup.")},
        {SchoolServer().ConnectOptions(QStringLiteral("ucitel")),
         QStringLiteral("Server školy nepovolil zápis: účet nepatří do role verzant_zak.")},
        {QStringLiteral("host='%1' dbname=neni user=zak1").arg(socket),
         QStringLiteral("Databáze uvedená v nastavení školy na serveru neexistuje.")},
        {QStringLiteral("host='%1/neni' dbname=postgres user=zak1").arg(socket),
         QStringLiteral("Server školy není dostupný.")},
        {QStringLiteral("service=neni"), QStringLiteral("Nastavení serveru školy je neplatné")},
    };
    for (const auto& [options, reason] : cases) {
        SchoolSender sender(folder / "historie.sqlite", options);
        const OutboxState state = sender.SendWaiting();
        EXPECT_EQ(state.waiting, 1) << options.toStdString();
        EXPECT_TRUE(state.lastError.startsWith(reason)) << state.lastError.toStdString();
    }
    EXPECT_EQ(ServerCount(), 0);
}

// A loopback port nobody listens on now.
int FreePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

void Openssl(const TempFolder& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    openssl.start(QStringLiteral("openssl"), arguments);
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
}

// An authority, a server certificate it signed for the name "skola.example",
// and an authority that signed nothing.
void MakeCertificates(const TempFolder& folder)
{
    const auto authority = [&](const QString& name) {
        Openssl(folder, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=") + name, QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                         QStringLiteral("-out"), name + QStringLiteral(".crt")});
    };
    authority(QStringLiteral("ca"));
    authority(QStringLiteral("jina-ca"));
    Openssl(folder, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                     QStringLiteral("/CN=skola.example"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                     QStringLiteral("-out"), QStringLiteral("server.csr")});
    folder.Write("san.cnf", "subjectAltName=DNS:skola.example\n");
    Openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                     QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-extfile"), QStringLiteral("san.cnf"), QStringLiteral("-out"),
                     QStringLiteral("server.crt")});
}

// The school's server restarted on a loopback port, with or without TLS;
// back on its socket alone afterwards.
class ServerOnLoopback {
public:
    ServerOnLoopback(const QString& tlsOptions) : port_(FreePort())
    {
        SchoolServer().Stop(QStringLiteral("fast"));
        SchoolServer().SetServerOptions(QStringLiteral("-c listen_addresses='127.0.0.1' -c port=%1 %2")
                                            .arg(port_)
                                            .arg(tlsOptions));
        SchoolServer().Start();
    }
    ~ServerOnLoopback()
    {
        SchoolServer().Stop(QStringLiteral("fast"));
        SchoolServer().SetServerOptions({});
        SchoolServer().Start();
    }
    ServerOnLoopback(const ServerOnLoopback&) = delete;
    ServerOnLoopback& operator=(const ServerOnLoopback&) = delete;
    int Port() const { return port_; }

private:
    int port_;
};

// verify-full refuses a certificate made out to another name, or signed by
// an authority the machine does not trust, and a server without TLS: each
// is told as what it is, not as a server that is down, and the test waits
// for the retries, round after round, until the settings are right.
TEST_F(Sending, CertificateFaultsAreToldApartAndTheTestWaitsForTheRetries)
{
    const TempFolder keys;
    MakeCertificates(keys);
    RecordTest(14);
    const QString ca = QString::fromStdString((keys / "ca.crt").string());
    const QString otherCa = QString::fromStdString((keys / "jina-ca.crt").string());
    const auto options = [](int port, const QString& name, const QString& rootCertificate) {
        return QStringLiteral("host=%1 hostaddr=127.0.0.1 port=%2 dbname=postgres user=zak1 connect_timeout=3 "
                              "sslmode=verify-full sslrootcert='%3'")
            .arg(name)
            .arg(port)
            .arg(rootCertificate);
    };
    const auto refusedTwice = [&](const QString& connectOptions, const QString& reason) {
        SCOPED_TRACE(connectOptions.toStdString());
        SchoolSender sender(folder / "historie.sqlite", connectOptions, RetryPolicy{});
        for (int round = 0; round < 2; ++round) {
            const OutboxState state = sender.SendWaiting();
            EXPECT_EQ(state.waiting, 1);
            EXPECT_EQ(state.rejected, 0);
            EXPECT_TRUE(state.lastError.startsWith(reason)) << state.lastError.toStdString();
            EXPECT_TRUE(sender.PlannedRetryMs().has_value());
        }
        // The teacher's window reads the same reason.
        try {
            ConnectToSchool(connectOptions, QStringLiteral("tls-check"));
            ADD_FAILURE() << "connected";
        } catch (const ClassReportError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(reason)) << error.what();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tls-check"));
    };
    int attempts = 0;
    {
        const ServerOnLoopback withTls(
            QStringLiteral("-c ssl=on -c ssl_cert_file='%1' -c ssl_key_file='%2'")
                .arg(SchoolServer().CopyForServer(QString::fromStdString((keys / "server.crt").string())),
                     SchoolServer().SecretCopyForServer(QString::fromStdString((keys / "server.key").string()))));
        refusedTwice(options(withTls.Port(), QStringLiteral("localhost"), ca),
                     QStringLiteral("Certifikát serveru školy patří jinému jménu serveru"));
        refusedTwice(options(withTls.Port(), QStringLiteral("skola.example"), otherCa),
                     QStringLiteral("Certifikát serveru školy nelze ověřit"));
        // A port where nothing listens is still a server that is not there.
        refusedTwice(options(FreePort(), QStringLiteral("skola.example"), ca),
                     QStringLiteral("Server školy není dostupný."));
        QSqlQuery tried(store->database());
        ASSERT_TRUE(tried.exec(QStringLiteral("SELECT attempts FROM outbox")) && tried.next());
        attempts = tried.value(0).toInt();
        // The name its certificate gives: the waiting test goes.
        SchoolSender sender(folder / "historie.sqlite", options(withTls.Port(), QStringLiteral("skola.example"), ca));
        EXPECT_EQ(sender.SendWaiting(), OutboxState{});
    }
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(ServerCount(), 1);
    RecordTest(15);
    {
        const ServerOnLoopback withoutTls(QStringLiteral("-c ssl=off"));
        refusedTwice(options(withoutTls.Port(), QStringLiteral("skola.example"), ca),
                     QStringLiteral("Server školy nepodporuje šifrované spojení (TLS)"));
    }
}

TEST_F(Sending, TheLinkSendsOnAThreadOfItsOwnThroughALibpqService)
{
    RecordTest(16);
    RecordTest(17);
    // The administrator's files: skola.ini names a service of pg_service.conf.
    const TempFolder etc;
    etc.Write("pg_service.conf", QStringLiteral("[verzant]\nhost=%1\ndbname=postgres\nuser=zak2\n")
                                     .arg(SchoolServer().SocketFolder())
                                     .toStdString());
    etc.Write("skola.ini", "[Skola]\nsluzba=verzant\n");
    qputenv("PGSERVICEFILE", QByteArray::fromStdString((etc / "pg_service.conf").string()));
    const SchoolConfig config = ReadSchoolConfig(QString::fromStdString((etc / "skola.ini").string()));
    ASSERT_TRUE(config.Usable()) << config.error.toStdString();

    SchoolLink link(folder / "historie.sqlite", config.connectOptions);
    QEventLoop loop;
    OutboxState reported{.waiting = -1, .rejected = 0, .lastError = {}};
    QObject::connect(&link, &SchoolLink::StateChanged, &loop, [&](const OutboxState& state) {
        reported = state;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    link.SendSoon();
    loop.exec();
    qunsetenv("PGSERVICEFILE");
    EXPECT_EQ(reported, OutboxState{});
    EXPECT_EQ(link.State(), OutboxState{});
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT DISTINCT login FROM verzant.tests")), "zak2\n");
}

// While anything waits, the link tries again by itself, sooner after the
// first failure than after the later ones; a round that sends all stops it.
TEST_F(Sending, TheLinkRetriesOnATimerWhileTestsWait)
{
    RecordTest(8);
    SchoolServer().Stop(QStringLiteral("immediate"));
    SchoolLink link(folder / "historie.sqlite", SchoolServer().ConnectOptions(QStringLiteral("zak1")),
                    RetryPolicy{.firstDelayMs = 300, .longestDelayMs = 2000});
    std::vector<OutboxState> reported;
    QEventLoop loop;
    QObject::connect(&link, &SchoolLink::StateChanged, &loop, [&](const OutboxState& state) {
        reported.push_back(state);
        if (reported.size() == 3)
            SchoolServer().Start();
        if (state.waiting == 0)
            loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    link.SendSoon();
    loop.exec();
    ASSERT_GE(reported.size(), 4u);
    EXPECT_EQ(reported.front().waiting, 1);
    EXPECT_EQ(reported.back(), OutboxState{});
    EXPECT_EQ(ServerCount(), 1);
}

SchoolConfig ReadConfigText(const std::string& text)
{
    const TempFolder etc;
    etc.Write("skola.ini", text);
    return ReadSchoolConfig(QString::fromStdString((etc / "skola.ini").string()));
}

TEST(SchoolConfigFile, ServiceOrConnectionWithoutPassword)
{
    const auto read = ReadConfigText;
    EXPECT_EQ(read("[Skola]\nsluzba=verzant\n").connectOptions, QStringLiteral("service='verzant'"));
    // Qt's driver would read the ';' as a space, quoted or not.
    EXPECT_FALSE(read("[Skola]\nsluzba=verzant;password=x\n").Usable());
    EXPECT_FALSE(read("[Skola]\nsluzba=verz\x01t\n").Usable());
    EXPECT_FALSE(read("[Skola]\n").Usable());
}

// Each connection string as libpq parses it, after Qt's driver has read every
// ';' as a space: refused with the reason, or passed on rebuilt, always with
// a timeout and, unless the file says otherwise, sslmode verify-full.
TEST(SchoolConfigFile, ConnectionStringsAreParsedAsLibpqParsesThem)
{
    struct Case {
        const char* connection;
        const char* expected; // the options passed on, or a piece of the reason
        bool usable;
        const char* sslMode = "verify-full";
    };
    const Case cases[] = {
        {"host=db.skola.cz dbname=skola", "dbname=skola host=db.skola.cz connect_timeout=3 sslmode=verify-full", true},
        {"host=db dbname=skola sslmode=require connect_timeout=10", "connect_timeout=10 dbname=skola host=db sslmode=require",
         true, "require"},
        // A timeout of 0 waits for ever; one of minutes is as bad.
        {"host=db connect_timeout=0", "host=db connect_timeout=3 sslmode=verify-full", true},
        {"host=db connect_timeout=600", "host=db connect_timeout=3 sslmode=verify-full", true},
        {"host = db  application_name = 'můj program'",
         "host=db application_name='můj program' connect_timeout=3 sslmode=verify-full", true},
        {"host=db application_name='it\\'s\\\\x'", "host=db application_name='it\\'s\\\\x' connect_timeout=3 sslmode=verify-full", true},
        {"host=db application_name='my password=x'",
         "host=db application_name='my password=x' connect_timeout=3 sslmode=verify-full", true},
        {"postgresql://zak@db.skola.cz:5433/skola?sslmode=verify-ca",
         "user=zak dbname=skola host=db.skola.cz port=5433 sslmode=verify-ca connect_timeout=3", true, "verify-ca"},
        // A password in every spelling.
        {"host=db user=zak password=tajne", "obsahuje heslo", false},
        {"host=db PassWord = 'ta jne'", "obsahuje heslo", false},
        {"host=db;password=tajne", "obsahuje heslo", false},
        {"host=db;;password='x y'", "obsahuje heslo", false},
        {"host=db application_name='x password=y' password=z", "obsahuje heslo", false},
        {"host=db sslpassword=tajne", "obsahuje heslo", false},
        {"postgresql://zak:tajne@db/skola", "obsahuje heslo", false},
        {"postgresql://db/skola?password=tajne", "obsahuje heslo", false},
        // Keywords libpq does not know, or that Verzant does not allow.
        {"host=db nesmysl=1", "není platný", false},
        {"host=db options='-c search_path=evil'", "nepovoluje", false},
        {"host=db replication=database", "nepovoluje", false},
        {"host=db 'unclosed", "není platný", false},
        {"host=db dbname='unclosed", "není platný", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        const SchoolConfig config = ReadConfigText(std::string("[Skola]\nspojeni=") + c.connection + "\n");
        ASSERT_EQ(config.Usable(), c.usable) << config.error.toStdString();
        if (c.usable) {
            EXPECT_EQ(config.connectOptions, QString::fromUtf8(c.expected));
            EXPECT_EQ(config.sslMode, QString::fromLatin1(c.sslMode));
            EXPECT_EQ(config.WeakSsl(), std::string(c.sslMode) != "verify-full");
            EXPECT_FALSE(config.connectOptions.contains(u';'));
        } else {
            EXPECT_TRUE(config.error.contains(QString::fromUtf8(c.expected))) << config.error.toStdString();
        }
    }
}

TEST(SchoolConfigFile, OnlyTheSystemsFolderCounts)
{
    EXPECT_TRUE(LoadSchoolConfig().iniPath.isEmpty());
    const std::filesystem::path own = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/verzant";
    std::filesystem::create_directories(own);
    TempFolder::WriteFile(own / "skola.ini", "[Skola]\nsluzba=vlastni\n");
    EXPECT_TRUE(LoadSchoolConfig().iniPath.isEmpty());
    const std::filesystem::path system = qEnvironmentVariable("XDG_CONFIG_DIRS").toStdString() + "/verzant";
    std::filesystem::create_directories(system);
    TempFolder::WriteFile(system / "skola.ini", "[Skola]\nsluzba=verzant\n");
    const SchoolConfig config = LoadSchoolConfig();
    std::filesystem::remove_all(own);
    std::filesystem::remove_all(system);
    EXPECT_EQ(config.connectOptions, QStringLiteral("service='verzant'"));
}

} // namespace
