// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends the outbox of the local history to the school's server. A
// SchoolSender works on the thread it lives on: its own connection to the
// history file, and for each round one short libpq connection to the server
// (ServerSession), closed when the round ends, so that a whole school's
// programs, open all day, hold no connection between their tests. SchoolLink
// gives it a thread of its own, so that no window waits for the network,
// and retries a failed round on a timer.

#include "school/outbox.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>

class QThread;
class QTimer;

namespace verzant::history {
class HistoryStore;
}

namespace verzant::school {

class ServerSession;

// How sending one test went.
enum class SendResult { Sent, Failed, Rejected };

// When a failed round is tried again: the first delay doubles after every
// failed round up to the longest, and each delay is drawn between its half
// and its whole, so that a class whose server was full does not come back
// all in the same second.
struct RetryPolicy {
    int firstDelayMs = 2000;
    int longestDelayMs = 300000;
};
// The delay before the next try after `failedRounds` failed rounds in a row
// (1 or more); `random01` is uniform in [0, 1).
int RetryDelayMs(const RetryPolicy& policy, int failedRounds, double random01);

class SchoolSender : public QObject {
    Q_OBJECT
public:
    // Without a policy the sender tries only when asked (SendWaiting).
    SchoolSender(std::filesystem::path historyFile, QString connectOptions,
                 std::optional<RetryPolicy> retries = std::nullopt);
    ~SchoolSender() override;

    // One round: connects, asks the server's schema version (tests an older
    // version refused wait again), sends every waiting entry, oldest first,
    // and stops at the first error that is not the payload's own (the server
    // is down, the login refused): the rest would fail the same way. Then
    // disconnects. Returns the outbox afterwards and emits StateChanged; with
    // a retry policy, a round that left tests waiting starts the timer.
    OutboxState SendWaiting();
    // The same for a queued call.
    void SendWaitingNow() { SendWaiting(); }

    // The student's exam list (its JSON) goes with the next round, replacing
    // a list not yet sent: the server keeps only her newest. Kept in memory
    // only: the program sends her list again at every start.
    void QueueExamList(const QByteArray& payload) { examList_ = payload; }
    bool ExamListWaiting() const { return examList_.has_value(); }

    // Whether a retry is planned, and in how many milliseconds (for tests).
    std::optional<int> PlannedRetryMs() const;

Q_SIGNALS:
    void StateChanged(const verzant::school::OutboxState& state);

private:
    SendResult SendOne(ServerSession& server, const QString& testId, QString& error);
    // False when the list must wait for another round (the server is away).
    bool SendExamList(ServerSession& server);
    void PlanRetry(bool failed);

    std::filesystem::path historyFile_;
    QString connectOptions_;
    std::optional<RetryPolicy> retries_;
    // Opened on the sender's thread for each round.
    std::unique_ptr<history::HistoryStore> history_;
    QTimer* retryTimer_ = nullptr; // made on the sender's thread
    int failedRounds_ = 0;
    std::optional<int> plannedMs_;
    std::mt19937 random_;
    std::optional<QByteArray> examList_;
};

// The sender on a thread of its own, retrying with the policy.
class SchoolLink : public QObject {
    Q_OBJECT
public:
    SchoolLink(const std::filesystem::path& historyFile, const QString& connectOptions, RetryPolicy retries = {});
    ~SchoolLink() override;

    // Asks the thread to send what waits; returns at once.
    void SendSoon();
    // Asks the thread to send the student's exam list (its JSON) as soon as it can.
    void SendExamListSoon(const QByteArray& payload);

    // The last state the thread reported.
    const OutboxState& State() const { return state_; }

Q_SIGNALS:
    void StateChanged(const verzant::school::OutboxState& state);

private:
    QThread* thread_;
    SchoolSender* sender_;
    OutboxState state_;
};

} // namespace verzant::school
