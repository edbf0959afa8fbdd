// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program ends, whatever its threads are doing: 500 runs of a portable
// copy with skola.ini, each ended by SIGTERM while the school sender and the
// history's check are at work.
#include "history/history_store.h"
#include "school/outbox.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <random>

namespace {

// The threads of a process that does not end, with their states, for the failure.
std::string ThreadsOf(qint64 pid)
{
    std::string threads;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code missing;
    for (const auto& task : std::filesystem::directory_iterator(tasks, missing))
        threads += TempFolder::ReadFile(task.path() / "stat") + " ";
    return threads;
}

TEST(ProgramExit, FiveHundredEndsWhileSendingAndCheckingNeverHang)
{
    const TempFolder folder;
    const auto program = folder / "verzant";
    std::filesystem::copy_file(VERZANT_PROGRAM, program);
    std::filesystem::copy_file(std::filesystem::path(VERZANT_PROGRAM).parent_path() / "verzant.ini",
                               folder / "verzant.ini");
    {
        // A refused test: every round connects to ask the server's version.
        verzant::history::HistoryStore store(folder / "historie.sqlite");
        verzant::school::QueueEveryRecordedTest(store);
        auto refused = SampleTest(QStringLiteral("novakova"), 3, QDateTime::currentDateTimeUtc());
        refused.grade = 1;
        store.Record(refused);
    }
    std::filesystem::create_directories(folder / "system" / "verzant");
    folder.Write("system/verzant/skola.ini",
                 "[Skola]\nspojeni=" + SchoolServer().ConnectOptions(QStringLiteral("zak1")).toStdString() + "\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QString::fromStdString((folder / "system").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    constexpr int kRuns = 500;
    constexpr int kAtOnce = 10;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifetimeMs(40, 300);
    int started = 0;
    int hung = 0;
    int failed = 0;
    while (started < kRuns) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (int i = 0; i < kAtOnce && started < kRuns; ++i, ++started) {
            auto run = std::make_unique<QProcess>();
            run->setProcessEnvironment(environment);
            run->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run->setStandardOutputFile(QProcess::nullDevice());
            run->start(QString::fromStdString(program.string()), {});
            ASSERT_TRUE(run->waitForStarted(10000));
            batch.push_back(std::move(run));
        }
        QThread::msleep(static_cast<unsigned long>(lifetimeMs(random)));
        for (auto& run : batch)
            ::kill(static_cast<pid_t>(run->processId()), SIGTERM);
        for (auto& run : batch) {
            if (!run->waitForFinished(15000)) {
                ++hung;
                ADD_FAILURE() << "still running 15 s after SIGTERM: " << ThreadsOf(run->processId());
                run->kill();
                run->waitForFinished(5000);
            } else if (run->exitStatus() == QProcess::CrashExit && run->exitCode() == SIGTERM) {
                // Ended before it set up its handlers: SIGTERM's own end.
            } else if (run->exitStatus() != QProcess::NormalExit || run->exitCode() != 0) {
                ++failed;
                ADD_FAILURE() << "ended " << (run->exitStatus() == QProcess::NormalExit ? "with " : "by signal ")
                              << run->exitCode();
            }
        }
    }
    EXPECT_EQ(hung, 0);
    EXPECT_EQ(failed, 0);
}

} // namespace
