// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A whole school at once: 300 programs kept open after their test against a
// server of 100 connections, and the sending through PgBouncer in
// transaction pooling while its server connections come and go.
#include "history/history_store.h"
#include "pg_bouncer.h"
#include "school/outbox.h"
#include "school/school_sender.h"
#include "school/server_session.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace verzant;

namespace {

int ServerCount()
{
    return SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.tests")).trimmed().toInt();
}

TEST(WholeSchool, ThreeHundredProgramsKeptOpenStoreEveryTestOnceThroughAHundredConnections)
{
    ClearSchoolServer();
    constexpr int kPrograms = 300;
    ASSERT_EQ(SchoolServer().Psql(QStringLiteral("SHOW max_connections")), "100\n");
    SchoolServer().Psql(QStringLiteral(
        "DO $$ BEGIN FOR i IN 0..%1 LOOP "
        "IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'trida' || i) THEN "
        "EXECUTE format('CREATE ROLE %I LOGIN IN ROLE verzant_zak', 'trida' || i); END IF; "
        "CALL verzant.apply_student_limits('trida' || i); END LOOP; END $$")
                            .arg(kPrograms - 1));
    const TempFolder folder;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        auto program = std::make_unique<QProcess>();
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(VERZANT_SENDING_PROCESS),
                       {QString::fromStdString((folder / ("historie-" + std::to_string(i) + ".sqlite")).string()),
                        SchoolServer().ConnectOptions(QStringLiteral("trida%1").arg(i)),
                        QStringLiteral("zak%1").arg(i)});
        ASSERT_TRUE(program->waitForStarted(10000));
        programs.push_back(std::move(program));
    }
    // The first retry comes within 2 s, the ones after within 4 and 8 s.
    QDeadlineTimer deadline(90000);
    while (ServerCount() < kPrograms && !deadline.hasExpired())
        QThread::msleep(200);
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*), count(DISTINCT id), count(DISTINCT login), "
                                                 "(SELECT count(*) FROM verzant.answers) FROM verzant.tests")),
              "300|300|300|6000\n");
    int running = 0;
    for (auto& program : programs) {
        running += program->waitForFinished(0) || program->state() != QProcess::Running ? 0 : 1;
        program->kill();
    }
    for (auto& program : programs)
        program->waitForFinished(5000);
    EXPECT_EQ(running, kPrograms); // they stayed open, holding no connection
    SchoolServer().Psql(QStringLiteral("DO $$ BEGIN FOR i IN 0..%1 LOOP EXECUTE format('DROP ROLE %I', 'trida' || i); "
                                       "END LOOP; END $$")
                            .arg(kPrograms - 1));
}

TEST(WholeSchool, SendingThroughPgBouncerSurvivesNewServerConnectionsBetweenSends)
{
    ClearSchoolServer();
    // Every server connection is closed a second after its use, so each
    // round meets a server connection that never saw the one before.
    const PgBouncer bouncer(SchoolServer(), QStringLiteral(VERZANT_PGBOUNCER_INI), {QStringLiteral("zak1")},
                            QStringLiteral("server_idle_timeout = 1\nserver_lifetime = 1"));
    const QByteArray config = bouncer.Show(SchoolServer(), QStringLiteral("CONFIG"));
    EXPECT_NE(config.indexOf("\npool_mode|transaction|"), -1) << config.toStdString();
    EXPECT_NE(config.indexOf("\nserver_lifetime|1|"), -1) << config.toStdString();
    const TempFolder folder;
    history::HistoryStore store(folder / "historie.sqlite");
    school::QueueEveryRecordedTest(store);
    school::SchoolSender sender(folder / "historie.sqlite", bouncer.ConnectOptions(QStringLiteral("zak1")));
    QStringList backends;
    for (int round = 0; round < 3; ++round) {
        store.Record(SampleTest(QStringLiteral("novakova"), 10 + round, QDateTime::currentDateTimeUtc()));
        store.Record(SampleTest(QStringLiteral("novakova"), 15 + round, QDateTime::currentDateTimeUtc()));
        const school::OutboxState state = sender.SendWaiting();
        EXPECT_EQ(state, school::OutboxState{}) << round << " " << state.lastError.toStdString();
        school::ServerFailure failure;
        const auto session = school::ServerSession::Connect(bouncer.ConnectOptions(QStringLiteral("zak1")), failure);
        ASSERT_TRUE(session) << failure.serverText.toStdString();
        backends.append(session->Call("SELECT pg_backend_pid()").value);
        QThread::msleep(2500);
    }
    EXPECT_EQ(ServerCount(), 6);
    backends.removeDuplicates();
    EXPECT_EQ(backends.size(), 3) << bouncer.Log().toStdString();
}

// PgBouncer's refusals come as its own English texts under one SQLSTATE,
// at the login or at the first statement: each reads as its reason, round
// after round, and the test waits until the refusal ends.
TEST(WholeSchool, PgBouncersRefusalsAreToldAsTheirReasonsAndTheTestWaits)
{
    ClearSchoolServer();
    const PgBouncer bouncer(SchoolServer(), QStringLiteral(VERZANT_PGBOUNCER_INI), {QStringLiteral("zak1")},
                            QStringLiteral("max_client_conn = 2\nquery_wait_timeout = 2\nserver_login_retry = 1"));
    const TempFolder folder;
    history::HistoryStore store(folder / "historie.sqlite");
    school::QueueEveryRecordedTest(store);
    store.Record(SampleTest(QStringLiteral("novakova"), 12, QDateTime::currentDateTimeUtc()));
    const auto refusedTwice = [&](const QString& login, const QString& reason) {
        SCOPED_TRACE(reason.toStdString());
        school::SchoolSender sender(folder / "historie.sqlite", bouncer.ConnectOptions(login), school::RetryPolicy{});
        for (int round = 0; round < 2; ++round) {
            const school::OutboxState state = sender.SendWaiting();
            EXPECT_EQ(state.waiting, 1);
            EXPECT_EQ(state.rejected, 0);
            EXPECT_TRUE(state.lastError.startsWith(reason)) << state.lastError.toStdString();
            EXPECT_TRUE(sender.PlannedRetryMs().has_value());
        }
    };
    // A login missing from its auth file.
    refusedTwice(QStringLiteral("zak2"), QStringLiteral("Server školy (PgBouncer) tento účet nezná."));
    // Every client place taken.
    {
        school::ServerFailure failure;
        const auto first = school::ServerSession::Connect(bouncer.ConnectOptions(QStringLiteral("zak1")), failure);
        const auto second = school::ServerSession::Connect(bouncer.ConnectOptions(QStringLiteral("zak1")), failure);
        ASSERT_TRUE(first && second) << failure.serverText.toStdString();
        refusedTwice(QStringLiteral("zak1"), QStringLiteral("Server školy má právě příliš mnoho spojení."));
    }
    // PostgreSQL behind it stopped: it lets the login in and gives up at
    // the first statement; the first client waits out query_wait_timeout,
    // the ones after it are told at once.
    SchoolServer().Stop(QStringLiteral("immediate"));
    EXPECT_EQ(school::SchoolSender(folder / "historie.sqlite", bouncer.ConnectOptions(QStringLiteral("zak1")))
                  .SendWaiting()
                  .lastError.left(53),
              QStringLiteral("Server školy je přetížen: na volné spojení s databází"));
    refusedTwice(QStringLiteral("zak1"), QStringLiteral("PgBouncer na serveru školy se teď nemůže spojit s databází"));
    SchoolServer().Start();
    QSqlDatabase history = store.database();
    QSqlQuery tried(history);
    ASSERT_TRUE(tried.exec(QStringLiteral("SELECT attempts FROM outbox")) && tried.next());
    EXPECT_EQ(tried.value(0).toInt(), 7);
    // server_login_retry passes; then the test goes.
    school::SchoolSender sender(folder / "historie.sqlite", bouncer.ConnectOptions(QStringLiteral("zak1")));
    QDeadlineTimer deadline(20000);
    while (sender.SendWaiting().waiting > 0 && !deadline.hasExpired())
        QThread::msleep(500);
    EXPECT_EQ(ServerCount(), 1) << bouncer.Log().right(2000).toStdString();
}

} // namespace
