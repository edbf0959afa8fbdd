// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_sender.h"

#include "history/history_store.h"
#include "school/school_payload.h"
#include "school/server_error.h"
#include "school/server_session.h"
#include "text/file_error.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace verzant::school {

namespace {

// A server without verzant.schema_version() runs the first version.
constexpr int kFirstSchemaVersion = 1;

QString SendingError(const ServerReply& reply)
{
    return DescribeServerFailure({.task = ServerTask::SendingTest,
                                  .sqlState = reply.sqlState,
                                  .reach = ServerReach::Unknown,
                                  .needsPassword = false,
                                  .serverText = reply.message})
        .Line();
}

} // namespace

int RetryDelayMs(const RetryPolicy& policy, int failedRounds, double random01)
{
    const int doublings = std::clamp(failedRounds - 1, 0, 30);
    const double full = std::min(static_cast<double>(policy.firstDelayMs) * static_cast<double>(1LL << doublings),
                                 static_cast<double>(policy.longestDelayMs));
    return static_cast<int>(full / 2 + full / 2 * std::clamp(random01, 0.0, 1.0));
}

SchoolSender::SchoolSender(std::filesystem::path historyFile, QString connectOptions,
                           std::optional<RetryPolicy> retries)
    : historyFile_(std::move(historyFile)), connectOptions_(std::move(connectOptions)), retries_(retries),
      random_(std::random_device{}())
{
    qRegisterMetaType<OutboxState>();
}

SchoolSender::~SchoolSender()
{
    // The history's connection belongs to the thread that made it: the sender's.
    history_.reset();
}

std::optional<int> SchoolSender::PlannedRetryMs() const { return plannedMs_; }

SendResult SchoolSender::SendOne(ServerSession& server, const QString& testId, QString& error)
{
    std::optional<history::FinishedTest> test;
    try {
        test = history_->Test(testId);
    } catch (const FileError& failure) {
        error = QString::fromStdString(failure.what());
        return SendResult::Failed;
    }
    if (!test) {
        error = QStringLiteral("Test %1 se v historii nepodařilo přečíst.").arg(testId);
        return SendResult::Rejected;
    }
    // One statement in autocommit: its result arrives only after the
    // server's commit, so the entry may leave when it is there.
    const ServerReply reply = server.Call("SELECT verzant.zapis_test($1::json)", SchoolPayload(*test));
    if (reply.ok)
        return SendResult::Sent;
    error = SendingError(reply);
    return IsRejection(reply.sqlState) ? SendResult::Rejected : SendResult::Failed;
}

OutboxState SchoolSender::SendWaiting()
{
    OutboxState state;
    // Opened anew for every round, so that it follows the file the program
    // uses. The program checks the file and sets a damaged one aside; the
    // sender only reads and writes what is there, and never creates it.
    history_.reset();
    std::error_code missing;
    if (!std::filesystem::exists(historyFile_, missing)) {
        Q_EMIT StateChanged(state);
        return state;
    }
    try {
        history::HistoryOptions options;
        options.check = false;
        history_ = std::make_unique<history::HistoryStore>(historyFile_, options);
    } catch (const FileError& failure) {
        state.lastError = QString::fromStdString(failure.what());
        PlanRetry(true);
        Q_EMIT StateChanged(state);
        return state;
    }
    QSqlDatabase& history = history_->database();
    const OutboxState before = ReadOutboxState(history);
    bool failed = false;
    if (before.waiting > 0 || before.rejected > 0 || examList_) {
        ServerFailure refusal;
        const std::unique_ptr<ServerSession> server = ServerSession::Connect(connectOptions_, refusal);
        if (!server) {
            const QStringList waiting = WaitingTests(history);
            if (!waiting.isEmpty()) {
                NoteSendFailure(history, waiting.front(), DescribeServerFailure(refusal).Line(), 0);
                failed = true;
            }
        } else {
            int version = kFirstSchemaVersion;
            const ServerReply asked = server->Call("SELECT verzant.schema_version()");
            if (asked.ok)
                version = std::max(asked.value.toInt(), kFirstSchemaVersion);
            if (before.rejected > 0 && !asked.connectionLost)
                RequeueRefusedBefore(history, version);
            QString error;
            // A pooler that lets the login in may refuse at the first
            // statement: its reason is this one's, and the round ends.
            QStringList waiting = WaitingTests(history);
            if (asked.connectionLost && !waiting.isEmpty()) {
                NoteSendFailure(history, waiting.front(), SendingError(asked), 0);
                failed = true;
                waiting.clear();
            }
            for (const QString& testId : waiting) {
                const SendResult result = SendOne(*server, testId, error);
                if (result == SendResult::Sent) {
                    RemoveFromOutbox(history, testId);
                    continue;
                }
                NoteSendFailure(history, testId, error, result == SendResult::Rejected ? version : 0);
                if (result == SendResult::Failed) {
                    failed = true;
                    break;
                }
            }
            if (!failed && examList_ && !SendExamList(*server))
                failed = true;
        }
    }
    state = ReadOutboxState(history);
    PlanRetry(failed || state.waiting > 0 || examList_);
    Q_EMIT StateChanged(state);
    return state;
}

bool SchoolSender::SendExamList(ServerSession& server)
{
    const ServerReply reply = server.Call("SELECT verzant.zapis_seznam($1::json)", *examList_);
    // Stored, already there, refused as invalid, or a server older than the
    // lists (no such function): sending it again would change nothing.
    if (reply.ok || IsRejection(reply.sqlState) || reply.sqlState == QLatin1String("42883")) {
        examList_.reset();
        return true;
    }
    return false;
}

void SchoolSender::PlanRetry(bool failed)
{
    if (!retries_)
        return;
    if (!retryTimer_) {
        retryTimer_ = new QTimer(this);
        retryTimer_->setObjectName(QStringLiteral("OpakovatOdeslani"));
        retryTimer_->setSingleShot(true);
        connect(retryTimer_, &QTimer::timeout, this, &SchoolSender::SendWaitingNow);
    }
    if (!failed) {
        failedRounds_ = 0;
        plannedMs_.reset();
        retryTimer_->stop();
        return;
    }
    ++failedRounds_;
    plannedMs_ = RetryDelayMs(*retries_, failedRounds_, std::uniform_real_distribution<double>(0.0, 1.0)(random_));
    retryTimer_->start(*plannedMs_);
}

SchoolLink::SchoolLink(const std::filesystem::path& historyFile, const QString& connectOptions, RetryPolicy retries)
    : thread_(new QThread), sender_(new SchoolSender(historyFile, connectOptions, retries))
{
    thread_->setObjectName(QStringLiteral("VerzantSchoolSender"));
    sender_->moveToThread(thread_);
    connect(thread_, &QThread::finished, sender_, &QObject::deleteLater);
    connect(sender_, &SchoolSender::StateChanged, this, [this](const OutboxState& state) {
        state_ = state;
        Q_EMIT StateChanged(state);
    });
    thread_->start();
}

SchoolLink::~SchoolLink()
{
    thread_->quit();
    // A call stuck in the network is given a moment; after that the thread is
    // left to end with the process rather than be destroyed while it runs.
    if (thread_->wait(3000))
        delete thread_;
}

void SchoolLink::SendSoon()
{
    QMetaObject::invokeMethod(sender_, &SchoolSender::SendWaitingNow, Qt::QueuedConnection);
}

void SchoolLink::SendExamListSoon(const QByteArray& payload)
{
    QMetaObject::invokeMethod(sender_, [sender = sender_, payload] {
        sender->QueueExamList(payload);
        sender->SendWaiting();
    }, Qt::QueuedConnection);
}

} // namespace verzant::school
