// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Load and faults on a school's server, measured on a throwaway PostgreSQL
// cluster of its own (max_connections 100, as PostgreSQL ships):
//   1. psql sends every test's call of verzant.zapis_test in one session
//      (the floor), then the same connecting anew as each client's login
//      before its calls (what a backend per login costs the server);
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
//
// VERZANT_LOAD_ROUNDS names the rounds to run (reconnect,direct,bouncer,stop;
// all by default; psql in one session always runs, as the floor); VERZANT_PGBOUNCER_SETTINGS
// adds lines to PgBouncer's section ("max_db_connections = 90\n…"), to try
// other settings than the shipped ones.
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

#include <sys/resource.h>
#include <unistd.h>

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
    double backendsBefore = 0; // ServerBackendSeconds before the round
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

// Processor seconds the server's backends used, summed over those that
// ended: the postmaster's children's times in /proc.
double ServerBackendSeconds(const PgCluster& cluster)
{
    QFile pidFile(cluster.DataFolder() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pid = pidFile.readLine().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's closing parenthesis; cutime and cstime
    // are the 16th and 17th of the line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return 0;
    return (fields[13].toDouble() + fields[14].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The backends' processor time since `before`, once the last of them ended.
void PrintBackendTime(const PgCluster& cluster, double before, int tests)
{
    QThread::msleep(500);
    std::printf("  server backends' processor time: %.1f ms a test\n",
                (ServerBackendSeconds(cluster) - before) * 1000 / tests);
}

// Processor seconds of this process's children that ended (the clients).
double ChildrenSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
    double backends = ServerBackendSeconds(cluster);
    timer.start();
    cluster.PsqlScript(script);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("psql, one session:          %d calls in %.3f s = %.0f tests/s\n", total, seconds, total / seconds);
    PrintBackendTime(cluster, backends, total);
    const double psqlSpan = ServerSpan(cluster);
    std::printf("  first to last stored: %.3f s = %.0f tests/s\n", psqlSpan, total / psqlSpan);
    cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
    std::fflush(stdout);

    const QStringList rounds = qEnvironmentVariableIsSet("VERZANT_LOAD_ROUNDS")
                                   ? qEnvironmentVariable("VERZANT_LOAD_ROUNDS").split(u',')
                                   : QStringList{QStringLiteral("reconnect"), QStringLiteral("direct"),
                                                 QStringLiteral("bouncer"), QStringLiteral("stop")};
    // 1b. psql in one process, a new connection (a new server backend) with
    // each client's login before each call: what a login of one's own costs
    // the server, without the clients' processes.
    if (rounds.contains(QStringLiteral("reconnect"))) {
        QByteArray reconnecting;
        for (int client = 0; client < clients; ++client) {
            reconnecting += "\\c \"" + cluster.ConnectOptions(logins[client]).toUtf8() + "\"\n";
            for (int index = 0; index < tests; ++index) {
                QByteArray payload = school::SchoolPayload(MakeTest(client, index));
                payload.replace('\'', "''");
                reconnecting += "SELECT verzant.zapis_test('" + payload + "'::json);\n";
            }
        }
        backends = ServerBackendSeconds(cluster);
        timer.restart();
        cluster.PsqlScript(reconnecting);
        const double again = timer.nsecsElapsed() / 1e9;
        std::printf("psql, a new connection per login: %d calls in %.3f s = %.0f tests/s (%.0f %% of one session)\n",
                    total, again, total / again, 100.0 * seconds / again);
        PrintBackendTime(cluster, backends, total);
        cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
        std::fflush(stdout);
    }

    const auto round = [&](const char* name, const std::function<QString(int)>& options, int stopAfterMs,
                           bool pooled = false) {
        std::vector<history::FinishedTest> sent;
        const auto histories = PrepareHistories(folder, clients, tests, &sent);
        const double backendsBefore = ServerBackendSeconds(cluster);
        const double clientsBefore = ChildrenSeconds();
        Round done = RunClients(cluster, histories, options, stopAfterMs);
        done.backendsBefore = backendsBefore;
        std::printf("  processor time a test: client processes %.1f ms (their start included)\n",
                    (ChildrenSeconds() - clientsBefore) * 1000 / total);
        // A server started again is another postmaster, without the times.
        if (!pooled && stopAfterMs < 0)
            PrintBackendTime(cluster, backendsBefore, total);
        const double span = ServerSpan(cluster);
        // How the stores spread over the round, by the server's clock.
        std::printf("  stored per 250 ms: %s\n",
                    cluster
                        .Psql(QStringLiteral("SELECT string_agg(n::text, ' ' ORDER BY b) FROM (SELECT floor(extract("
                                             "epoch FROM received - (SELECT min(received) FROM verzant.tests)) * 4) b, "
                                             "count(*) n FROM verzant.tests GROUP BY 1) x"))
                        .trimmed()
                        .constData());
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
    Round direct{.seconds = 3, .failedClients = 0};
    if (rounds.contains(QStringLiteral("direct")))
        direct = round("clients at once, directly:", [&](int i) { return cluster.ConnectOptions(logins[i]); }, -1);
    // 3. Through PgBouncer.
    if (rounds.contains(QStringLiteral("bouncer"))) {
        const QString settings = qEnvironmentVariable("VERZANT_PGBOUNCER_SETTINGS").replace(QStringLiteral("\\n"),
                                                                                             QStringLiteral("\n"));
        if (!settings.isEmpty())
            std::printf("PgBouncer with: %s\n", qPrintable(QString(settings).replace(u'\n', QStringLiteral("; "))));
        double backendsBefore = 0;
        {
            const PgBouncer bouncer(cluster, QStringLiteral(VERZANT_PGBOUNCER_INI), logins, settings);
            const Round pooled = round(
                "clients through PgBouncer:", [&](int i) { return bouncer.ConnectOptions(logins[i]); }, -1, true);
            backendsBefore = pooled.backendsBefore;
            if (pooled.failedClients > 0)
                std::printf("PgBouncer's log ends:\n%s\n", qPrintable(bouncer.Log().right(3000)));
        }
        // Its server connections end with it.
        PrintBackendTime(cluster, backendsBefore, total);
    }
    // 4. Stopped hard in the middle.
    if (rounds.contains(QStringLiteral("stop"))) {
        const int middle = static_cast<int>(direct.seconds * 1000 / 2);
        std::printf("stopped hard after %d ms and started again:\n", middle);
        round("clients at once, directly:", [&](int i) { return cluster.ConnectOptions(logins[i]); }, middle);
    }
    std::printf(sound ? "every test stored exactly once\n" : "FAILED: tests lost or stored twice\n");
    return sound ? 0 : 1;
}
