// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends the outbox of the local history to the school's server. A
// SchoolSender works on the thread it lives on with connections of its own:
// one to the history file, one to the server (Qt's QPSQL driver). SchoolLink
// gives it a thread of its own, so that no window waits for the network.

#include "history/finished_test.h"
#include "school/outbox.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <filesystem>
#include <memory>

class QThread;

namespace verzant::history {
class HistoryStore;
}

namespace verzant::school {

// How sending one test went.
enum class SendResult { Sent, Failed, Rejected };

class SchoolSender : public QObject {
    Q_OBJECT
public:
    SchoolSender(std::filesystem::path historyFile, QString connectOptions);
    ~SchoolSender() override;

    // Sends every waiting entry, oldest first, and stops at the first error
    // that is not the payload's own (the server is down, the login refused):
    // the rest would fail the same way. Returns the outbox afterwards and
    // emits StateChanged.
    OutboxState SendWaiting();
    // The same for a queued call.
    void SendWaitingNow() { SendWaiting(); }

Q_SIGNALS:
    void StateChanged(const verzant::school::OutboxState& state);

private:
    bool OpenServer(QString& error);
    SendResult SendOne(const QString& testId, QString& error);

    std::filesystem::path historyFile_;
    QString connectOptions_;
    // Opened on the sender's thread for each round.
    std::unique_ptr<history::HistoryStore> history_;
    QString serverName_;
    std::unique_ptr<QSqlQuery> call_; // prepared once a connection
};

// The sender on a thread of its own.
class SchoolLink : public QObject {
    Q_OBJECT
public:
    SchoolLink(const std::filesystem::path& historyFile, const QString& connectOptions);
    ~SchoolLink() override;

    // Asks the thread to send what waits; returns at once.
    void SendSoon();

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
