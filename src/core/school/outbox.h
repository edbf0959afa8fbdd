// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outbox of the local history: the tests still to be sent to the
// school's server. An entry is queued in the same transaction that records
// the test, and leaves only after the server has committed it. Its
// `rejected` is 0 while it waits, else the schema version of the server that
// refused it (1 for a server too old to say): a newer server gets it again.

#include "history/history_store.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace verzant::school {

// What the history window shows about sending.
struct OutboxState {
    int waiting = 0;   // entries still to be sent
    int rejected = 0;  // entries the server refused as invalid, sent again only to a newer server
    QString lastError; // the newest error of a waiting or refused entry (Czech)
    bool operator==(const OutboxState&) const = default;
};

// The record step that queues each recorded test for the school's server, in
// the transaction that records it.
history::HistoryStore::RecordStep OutboxStep();

// From now on every test the store records is queued in the same transaction.
void QueueEveryRecordedTest(history::HistoryStore& store);

// Queues the test. Throws std::runtime_error with the database's text.
void QueueForSchool(QSqlDatabase& history, const QString& testId);

// Reads the state; an unreadable outbox reads as empty with the error.
OutboxState ReadOutboxState(QSqlDatabase& history);

// The tests to send, oldest first (refused ones left out).
QStringList WaitingTests(QSqlDatabase& history);

// The server has the test: the entry goes.
bool RemoveFromOutbox(QSqlDatabase& history, const QString& testId);
// A try failed: the entry stays with one attempt more and the error. One
// refused by a server of schema `rejectedBy` (0: not refused) is not sent
// again until a newer server runs.
bool NoteSendFailure(QSqlDatabase& history, const QString& testId, const QString& error, int rejectedBy);

// The server runs schema `serverVersion`: entries an older one refused wait
// again. Returns how many.
int RequeueRefusedBefore(QSqlDatabase& history, int serverVersion);

} // namespace verzant::school
