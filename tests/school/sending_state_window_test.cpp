// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's sending as a student sees it: tests recorded while the
// school's server is down wait, the history window says so, and they arrive
// once the server is back.
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "platform/message_box.h"
#include "program.h"
#include "services/school_service.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Lets the events run until the condition holds or 30 s pass.
bool WaitUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return condition();
}

TEST(SendingState, TestsTakenWhileTheServerIsDownWaitAndArriveAfterwards)
{
    ClearSchoolServer();
    // A box would wait for a click that never comes: record it instead.
    std::vector<QString> boxes;
    SetMessageHandler([&boxes](const MessageRequest& request) {
        boxes.push_back(request.text);
        return ModalResult::Ok;
    });
    const TempFolder folder;
    const auto historyFile = folder / "historie.sqlite";
    HistoryService::Instance().Reset();
    HistoryService::Instance().SetPlace([historyFile] { return historyFile; });
    verzant::school::OutboxState last{.waiting = -1, .rejected = 0, .lastError = {}};
    QObject::connect(&SchoolService::Instance(), &SchoolService::StateChanged,
                     [&last](const verzant::school::OutboxState& state) { last = state; });

    SchoolServer().Stop(QStringLiteral("immediate"));
    const verzant::school::SchoolConfig config{
        .iniPath = QStringLiteral("/etc/xdg/verzant/skola.ini"),
        .connectOptions = SchoolServer().ConnectOptions(QStringLiteral("zak1")) + QStringLiteral(" connect_timeout=5"),
        .error = {}};
    AddRecordSteps(config);
    // The retry is ten minutes away: only the button sends sooner.
    SchoolService::Instance().Start(config, historyFile,
                                    verzant::school::RetryPolicy{.firstDelayMs = 600000, .longestDelayMs = 600000});
    for (int good : {9, 13, 19}) {
        HistoryService::Instance().Record(SampleTest(QStringLiteral("novakova"), good, QDateTime::currentDateTimeUtc()));
        HistoryService::Instance().WaitForWrites();
        SchoolService::Instance().SendSoon();
    }
    EXPECT_TRUE(WaitUntil([&] { return last.waiting == 3; })) << last.waiting;

    FormHistorie window(nullptr, HistoryService::Instance());
    auto* label = window.findChild<QLabel*>(QStringLiteral("StavOdeslani"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisibleTo(&window));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Čeká na odeslání: 3 – Server školy není dostupný.")))
        << label->text().toStdString();

    // The retry is ten minutes away: the button sends at once.
    SchoolServer().Start();
    auto* now = window.findChild<QPushButton*>(QStringLiteral("OdeslatNyni"));
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisibleTo(&window));
    now->click();
    EXPECT_TRUE(WaitUntil([&] { return last.waiting == 0; }));
    EXPECT_EQ(label->text(), QStringLiteral("Odesláno do školy"));
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*), count(DISTINCT id) FROM verzant.tests")), "3|3\n");

    SchoolService::Instance().Stop();
    HistoryService::Instance().Reset();
    SetMessageHandler({});
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
}

TEST(SendingState, WithoutSkolaIniNothingIsQueuedOrShown)
{
    const TempFolder folder;
    const auto historyFile = folder / "historie.sqlite";
    HistoryService::Instance().Reset();
    HistoryService::Instance().SetPlace([historyFile] { return historyFile; });
    SchoolService::Instance().Start({}, historyFile);
    HistoryService::Instance().Record(SampleTest(QStringLiteral("novakova"), 9, QDateTime::currentDateTimeUtc()));
    HistoryService::Instance().WaitForWrites();
    auto* store = HistoryService::Instance().Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(verzant::school::ReadOutboxState(store->database()), verzant::school::OutboxState{});
    FormHistorie window(nullptr, HistoryService::Instance());
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("StavOdeslani"))->isVisibleTo(&window));
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("OdeslatNyni"))->isVisibleTo(&window));
    HistoryService::Instance().Reset();
}

// A connection that does not check the server's certificate says so under
// the sending state; a fully checked one adds nothing.
TEST(SendingState, WeakSslModeIsShownUnderTheState)
{
    const TempFolder folder;
    const auto historyFile = folder / "historie.sqlite";
    HistoryService::Instance().Reset();
    HistoryService::Instance().SetPlace([historyFile] { return historyFile; });
    for (const char* mode : {"require", "verify-full"}) {
        SchoolService::Instance().Start({.iniPath = QStringLiteral("/etc/xdg/verzant/skola.ini"),
                                         .connectOptions = SchoolServer().ConnectOptions(QStringLiteral("zak1")),
                                         .error = {},
                                         .sslMode = QString::fromLatin1(mode)},
                                        historyFile);
        const QString text = SchoolService::Instance().StateText(verzant::school::OutboxState{});
        SchoolService::Instance().Stop();
        if (std::string(mode) == "require")
            EXPECT_EQ(text, QStringLiteral("Odesláno do školy\nSpojení se serverem školy neověřuje jeho certifikát "
                                           "(sslmode=require)."));
        else
            EXPECT_EQ(text, QStringLiteral("Odesláno do školy"));
    }
    HistoryService::Instance().Reset();
}

} // namespace
