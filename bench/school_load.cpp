// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Load and faults on a school's server, measured on a throwaway PostgreSQL
// cluster of its own:
//   1. psql sends 600 calls of verzant.zapis_test in one session (the floor);
//   2. 30 client processes, each with its own history file of 20 tests and
//      its own connection, send them at once through the program's sender;
//   3. the same while the server is stopped hard in the middle and started
//      again; the clients keep retrying.
// After 2 and 3 every test must be on the server exactly once.
//
//   verzant_school_load [CLIENTS [TESTS]]
#include "engine/grading.h"
#include "history/history_store.h"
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
#include <QUuid>

#include <cstdio>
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
    test.worksInTest = 20;
    test.good = (client * 7 + index * 3) % 21;
    test.bad = 20 - test.good;
    test.percentage = PercentText(test.good, 20);
    test.grade = GradeFor(test.good);
    for (int number = 1; number <= 20; ++number) {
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

// A client process: sends its history's outbox until it is empty.
int RunClient(const QString& historyFile, const QString& connectOptions)
{
    school::SchoolSender sender(historyFile.toStdString(), connectOptions);
    QElapsedTimer waited;
    waited.start();
    while (true) {
        const school::OutboxState state = sender.SendWaiting();
        if (state.waiting == 0)
            return state.rejected == 0 ? 0 : 3;
        if (waited.elapsed() > 120000) {
            std::fprintf(stderr, "client gave up: %s\n", qPrintable(state.lastError));
            return 4;
        }
        QThread::msleep(100);
    }
}

struct Round {
    double seconds = 0;
    int failedClients = 0;
};

// Starts every client at once and waits for all; with stopAfterMs, stops the
// server hard that long after the start and starts it again.
Round RunClients(PgCluster& cluster, const std::vector<QString>& histories, int stopAfterMs)
{
    std::vector<std::unique_ptr<QProcess>> clients;
    QElapsedTimer timer;
    timer.start();
    for (std::size_t i = 0; i < histories.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--client"), histories[i],
                        cluster.ConnectOptions(QStringLiteral("zak%1").arg(i % 2 + 1))});
        clients.push_back(std::move(process));
    }
    if (stopAfterMs >= 0) {
        QThread::msleep(static_cast<unsigned long>(stopAfterMs));
        cluster.Stop(QStringLiteral("immediate"));
        QThread::msleep(500);
        cluster.Start();
    }
    Round round;
    for (auto& process : clients) {
        process->waitForFinished(180000);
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

// Every test on the server exactly once, nothing else there.
bool CheckServer(const PgCluster& cluster, const std::vector<history::FinishedTest>& sent)
{
    const QByteArray counts = cluster.Psql(QStringLiteral(
        "SELECT count(*), count(DISTINCT id), (SELECT count(*) FROM verzant.answers) FROM verzant.tests"));
    const QByteArray expected = QByteArray::number(sent.size()) + '|' + QByteArray::number(sent.size()) + '|' +
                                QByteArray::number(sent.size() * 20) + '\n';
    std::printf("  on the server (tests|distinct|answers): %s", counts.constData());
    bool everyOne = true;
    QString ids;
    for (const auto& test : sent)
        ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + u'\'' + test.id + u'\'';
    const QByteArray present =
        cluster.Psql(QStringLiteral("SELECT count(*) FROM verzant.tests WHERE id IN (%1)").arg(ids)).trimmed();
    everyOne = present.toULongLong() == sent.size();
    return counts == expected && everyOne;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--client"))
        return RunClient(arguments[2], arguments[3]);
    const int clients = arguments.size() > 1 ? arguments[1].toInt() : 30;
    const int tests = arguments.size() > 2 ? arguments[2].toInt() : 20;
    const int total = clients * tests;

    PgCluster cluster;
    QFile schema(QStringLiteral(VERZANT_SCHOOL_SQL));
    if (!schema.open(QIODevice::ReadOnly))
        return 2;
    cluster.PsqlScript(schema.readAll());
    cluster.Psql(QStringLiteral("CREATE ROLE zak1 LOGIN IN ROLE verzant_zak; CREATE ROLE zak2 LOGIN IN ROLE verzant_zak"));
    const TempFolder folder;
    bool sound = true;

    // 1. psql, one session, one call per test.
    {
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
        std::printf("psql, one session:        %d calls in %.3f s = %.0f tests/s\n", total, seconds, total / seconds);
        const double psqlSpan = ServerSpan(cluster);
        std::printf("  on the server: %s", cluster.Psql(QStringLiteral("SELECT count(*) FROM verzant.tests")).constData());
        std::printf("  first to last stored: %.3f s = %.0f tests/s\n", psqlSpan, total / psqlSpan);
        cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
        std::fflush(stdout);

        // 2. The clients at once.
        std::vector<history::FinishedTest> sent;
        const auto histories = PrepareHistories(folder, clients, tests, &sent);
        const Round round = RunClients(cluster, histories, -1);
        std::printf("%d client processes:     %d tests in %.3f s = %.0f tests/s (%.0f %% of psql), failed clients: %d\n",
                    clients, total, round.seconds, total / round.seconds, 100.0 * seconds / round.seconds,
                    round.failedClients);
        const double clientSpan = ServerSpan(cluster);
        std::printf("  first to last stored: %.3f s = %.0f tests/s (%.0f %% of psql)\n", clientSpan,
                    total / clientSpan, 100.0 * psqlSpan / clientSpan);
        sound = CheckServer(cluster, sent) && round.failedClients == 0 && sound;
        cluster.Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE"));
        std::fflush(stdout);

        // 3. Stopped hard in the middle.
        std::vector<history::FinishedTest> again;
        const auto moreHistories = PrepareHistories(folder, clients, tests, &again);
        const int middle = static_cast<int>(round.seconds * 1000 / 2);
        const Round stopped = RunClients(cluster, moreHistories, middle);
        std::printf("stopped hard after %d ms:  %d tests in %.3f s, failed clients: %d\n", middle, total,
                    stopped.seconds, stopped.failedClients);
        sound = CheckServer(cluster, again) && stopped.failedClients == 0 && sound;
    }
    std::printf(sound ? "every test stored exactly once\n" : "FAILED: tests lost or stored twice\n");
    return sound ? 0 : 1;
}
