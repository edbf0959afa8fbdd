// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Load and faults on a school's server, measured on a throwaway PostgreSQL
// cluster of its own (max_connections 100, as PostgreSQL ships):
//   1. psql sends every test's call of verzant.zapis_test in one session
//      (the floor);
//   2. CLIENTS client processes, each a student's program with a history of
//      its own and a login of its own, all started first, then told to send
//      at the same moment, through the program's own link (short
//      connections, retries with backoff), directly;
//   3. the same through PgBouncer in transaction pooling, configured as
//      share/verzant/pgbouncer.ini ships;
//   4. the same directly while the server is stopped hard in the middle and
//      started again.
// A third of the tests skip a work and a third are practice tests. After 2,
// 3 and 4 every test must be on the server exactly once.
//
//   verzant_school_load [CLIENTS [TESTS]]      (1000 clients × 1 test)
#include "engine/grading.h"
#include "history/history_store.h"
#include "pg_bouncer.h"
#include "pg_cluster.h"
#include "school/outbox.h"
#include "school/school_payload.h"
#include "school/school_sender.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace verzant;

namespace {

history::FinishedTest MakeTest(int client, int index)
{
    history::FinishedTest test;
    test.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test.ended = QDateTime::currentDateTimeUtc().addSecs(index * 60);
    test.started = test.ended.addSecs(-280);
    test.userName = QStringLiteral("zak%1").arg(client);
    test.databasePath = QStringLiteral("/usr/share/verzant/verzant.ini");
    test.databaseRecords = 1200;
    test.clockOn = true;
    test.topics = {QStringLiteral("Česká literatura 19. století"), QStringLiteral("Romantismus")};
    // A third of the tests skip a work, a third are practice tests of 7.
    const int kind = (client + index) % 3;
    const bool practice = kind == 2;
    test.mode = practice ? history::TestMode::Practice : history::TestMode::Classic;
    test.worksInTest = practice ? 7 : 20;
    test.good = (client * 7 + index * 3) % (test.worksInTest + 1);
    test.bad = test.worksInTest - test.good;
    test.percentage = PercentText(test.good, test.worksInTest);
    test.grade = GradeFor(test.good, test.worksInTest);
    for (int number = 1; number <= test.worksInTest; ++number) {
        if (kind == 1 && number == 5) {
            // Skipped: the next work drawn takes its number.
            test.works.push_back({.number = number, .title = QStringLiteral("Přeskočené %1").arg(index),
                                  .surname = {}, .firstName = {}, .outcome = history::WorkOutcome::Skipped,
                                  .correctAuthors = QStringLiteral("Autor Jan")});
            ++test.skipped;
        }
        const bool right = number <= test.good;
        test.works.push_back({.number = number,
                              .title = QStringLiteral("Dílo „%1“; \\ '%2'").arg(number).arg(index),
                              .surname = right ? QStringLiteral("Autor") : QStringLiteral("Nevím"),
                              .firstName = QStringLiteral("Jan"),
                              .outcome = right ? history::WorkOutcome::Good : history::WorkOutcome::Wrong,
                              .correctAuthors = QStringLiteral("Autor Jan")});
    }
    return test;
}

// A client process: its history's outbox sent through the program's link,
// which tries again by itself until nothing waits.
int RunClient(const QString& historyFile, const QString& connectOptions)
{
    school::SchoolLink link(historyFile.toStdString(), connectOptions);
    int result = 4;
    QObject::connect(&link, &school::SchoolLink::StateChanged, qApp, [&result](const school::OutboxState& state) {
        if (state.waiting == 0) {
            result = state.rejected == 0 ? 0 : 3;
            if (!state.lastError.isEmpty())
                std::fprintf(stderr, "client done with: %s\n", qPrintable(state.lastError));
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(180000, qApp, [&link] {
        std::fprintf(stderr, "client gave up: %s\n", qPrintable(link.State().lastError));
        QCoreApplication::quit();
    });
    // Open and ready; the parent says when to send.
    std::puts("ready");
    std::fflush(stdout);
    char go[4] = {};
    if (std::fgets(go, sizeof go, stdin) == nullptr)
        return 5;
    link.SendSoon();
    QCoreApplication::exec();
    return result;
}

struct Round {
    double seconds = 0;
    int failedClients = 0;
};

// Starts every client at once and waits for all; with stopAfterMs, stops the
// server hard that long after the start and starts it again.
Round RunClients(PgCluster& cluster, const std::vector<QString>& histories,
                 const std::function<QString(int)>& connectOptions, int stopAfterMs)
{
    // The programs are open, as in a classroom; then every one sends at
    // the same moment.
    std::vector<std::unique_ptr<QProcess>> clients;
    for (std::size_t i = 0; i < histories.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--client"), histories[i], connectOptions(static_cast<int>(i))});
        clients.push_back(std::move(process));
    }
    for (auto& process : clients)
        while (!process->canReadLine() && process->waitForReadyRead(30000)) {
        }
    QElapsedTimer timer;
    timer.start();
    for (auto& process : clients) {
        process->write("go\n");
        process->waitForBytesWritten(1000);
    }
    if (stopAfterMs >= 0) {
        QThread::msleep(static_cast<unsigned long>(stopAfterMs));
        cluster.Stop(QStringLiteral("immediate"));
        QThread::msleep(500);
        cluster.Start();
    }
    Round round;
    for (auto& process : clients) {
        process->waitForFinished(240000);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            ++round.failedClients;
    }
    round.seconds = timer.nsecsElapsed() / 1e9;
    return round;
}

std::vector<QString> PrepareHistories(const TempFolder& folder, int clients, int tests,
                                      std::vector<history::FinishedTest>* all)
{
    std::vector<QString> files;
    for (int client = 0; client < clients; ++client) {
        const auto file = folder / ("historie-" + std::to_string(client) + "-" +
                                    QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".sqlite");
        history::HistoryStore store(file);
        school::QueueEveryRecordedTest(store);
        for (int index = 0; index < tests; ++index) {
            auto test = MakeTest(client, index);
            store.Record(test);
            all->push_back(std::move(test));
        }
        files.push_back(QString::fromStdString(file.string()));
    }
    return files;
}

// Seconds from the first test stored to the last, by the server's clock
// (the clients' process start-up left out). received is the transaction's
// start, so the last call's own time is added as the mean of the others.
double ServerSpan(const PgCluster& cluster)
{
    return cluster
        .Psql(QStringLiteral("SELECT extract(epoch FROM max(received) - min(received)) * count(*) / "
                             "greatest(count(*) - 1, 1) FROM verzant.tests"))
        .trimmed()
        .toDouble();
}

// Every test on the server exactly once, nothing else there. The ids go on
// psql's standard input, however many there are.
bool CheckServer(const PgCluster& cluster, const std::vector<history::FinishedTest>& sent)
{
    QByteArray script = "CREATE TEMP TABLE sent (id uuid PRIMARY KEY);\nCOPY sent FROM STDIN;\n";
    for (const auto& test : sent)
        script += test.id.toLatin1() + '\n';
    script += "\\.\n"
              "SELECT count(*), count(DISTINCT id), (SELECT count(*) FROM verzant.answers),"
              " (SELECT count(*) FROM sent WHERE id NOT IN (SELECT id FROM verzant.tests)) FROM verzant.tests;\n";
    const QByteArray counts = cluster.PsqlWith({QStringLiteral("-f"), QStringLiteral("-")}, script);
    std::size_t answers = 0;
    for (const auto& test : sent)
        answers += test.works.size();
    const QByteArray expected = QByteArray::number(sent.size()) + '|' + QByteArray::number(sent.size()) + '|' +
                                QByteArray::number(answers) + "|0\n";
    std::printf("  on the server (tests|distinct|answers|missing): %s", counts.constData());
    return counts == expected;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--client"))
        return RunClient(arguments[2], arguments[3]);
    const int clients = arguments.size() > 1 ? arguments[1].toInt() : 1000;
    const int tests = arguments.size() > 2 ? arguments[2].toInt() : 1;
    const int total = clients * tests;

    PgCluster cluster;
    QFile schema(QStringLiteral(VERZANT_SCHOOL_SQL));
    if (!schema.open(QIODevice::ReadOnly))
        return 2;
    cluster.PsqlScript(schema.readAll());
    // A login for each client, with the school's limits; the hourly limit
    // raised for the many tests of a round.
    cluster.Psql(QStringLiteral("UPDATE verzant.settings SET value = 1000000 WHERE name = 'tests_per_hour'; "
                                "DO $$ BEGIN FOR i IN 0..%1 LOOP "
                                "EXECUTE format('CREATE ROLE %I LOGIN IN ROLE verzant_zak', 'zak' || i); END LOOP; END $$; "
                                "CALL verzant.apply_student_limits()")
                     .arg(clients - 1));
    std::printf("server: max_connections %s", cluster.Psql(QStringLiteral("SHOW max_connections")).constData());
    QStringList logins;
    for (int client = 0; client < clients; ++client)
        logins.append(QStringLiteral("zak%1").arg(client));
    const TempFolder folder;
    bool sound = true;

    // 1. psql, one session, one call per test.
    QByteArray script;
    for (int client = 0; client < clients; ++client) {
        for (int index = 0; index < tests; ++index) {
            QByteArray payload = school::SchoolPayload(MakeTest(client, index));
            payload.replace('\'', "''");
            script += "SELECT verzant.zapis_test('" + payload + "'::json);\n";
        }
    }
    QElapsedTimer timer;
    timer.start();
    cluster.PsqlScript(script);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("psql, one session:          %d calls in %.3f s = %.0f tests/s\n", total, seconds, total / seconds);
    const double psqlSpan = ServerSpan(cluster);
    std::printf("  first to last stored: %.3f s = %.0f tests/s\n", psqlSpan, total / psqlSpan);
    cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
    std::fflush(stdout);

    const auto round = [&](const char* name, const std::function<QString(int)>& options, int stopAfterMs) {
        std::vector<history::FinishedTest> sent;
        const auto histories = PrepareHistories(folder, clients, tests, &sent);
        const Round done = RunClients(cluster, histories, options, stopAfterMs);
        const double span = ServerSpan(cluster);
        std::printf("%-27s %d tests in %.3f s = %.0f tests/s (%.0f %% of psql), failed clients: %d\n", name, total,
                    done.seconds, total / done.seconds, 100.0 * seconds / done.seconds, done.failedClients);
        std::printf("  first to last stored: %.3f s = %.0f tests/s (%.0f %% of psql's)\n", span, total / span,
                    100.0 * psqlSpan / span);
        sound = CheckServer(cluster, sent) && done.failedClients == 0 && sound;
        cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
        std::fflush(stdout);
        return done;
    };
    // 2. Directly, every client at once.
    const Round direct = round("clients at once, directly:",
                               [&](int i) { return cluster.ConnectOptions(logins[i]); }, -1);
    // 3. Through PgBouncer.
    {
        const PgBouncer bouncer(cluster, QStringLiteral(VERZANT_PGBOUNCER_INI), logins);
        const Round pooled =
            round("clients through PgBouncer:", [&](int i) { return bouncer.ConnectOptions(logins[i]); }, -1);
        if (pooled.failedClients > 0)
            std::printf("PgBouncer's log ends:\n%s\n", qPrintable(bouncer.Log().right(3000)));
    }
    // 4. Stopped hard in the middle.
    const int middle = static_cast<int>(direct.seconds * 1000 / 2);
    std::printf("stopped hard after %d ms and started again:\n", middle);
    round("clients at once, directly:", [&](int i) { return cluster.ConnectOptions(logins[i]); }, middle);
    std::printf(sound ? "every test stored exactly once\n" : "FAILED: tests lost or stored twice\n");
    return sound ? 0 : 1;
}
