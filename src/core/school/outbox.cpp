// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "outbox.h"

#include "history/history_store.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace verzant::school {

history::HistoryStore::RecordStep OutboxStep()
{
    return [](QSqlDatabase& db, const history::FinishedTest& test) { QueueForSchool(db, test.id); };
}

void QueueEveryRecordedTest(history::HistoryStore& store)
{
    store.AddRecordStep(OutboxStep());
}

void QueueForSchool(QSqlDatabase& history, const QString& testId)
{
    QSqlQuery query(history);
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO outbox (test_id, queued_at) VALUES (?, ?)"));
    query.addBindValue(testId);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

OutboxState ReadOutboxState(QSqlDatabase& history)
{
    OutboxState state;
    QSqlQuery query(history);
    if (!query.exec(QStringLiteral("SELECT count(*) FILTER (WHERE rejected = 0), count(*) FILTER (WHERE rejected <> 0),"
                                   " (SELECT last_error FROM outbox WHERE last_error IS NOT NULL"
                                   "  ORDER BY rejected DESC, attempts DESC, queued_at DESC LIMIT 1)"
                                   " FROM outbox")) ||
        !query.next()) {
        state.lastError = query.lastError().text();
        return state;
    }
    state.waiting = query.value(0).toInt();
    state.rejected = query.value(1).toInt();
    state.lastError = query.value(2).toString();
    return state;
}

QStringList WaitingTests(QSqlDatabase& history)
{
    QStringList tests;
    QSqlQuery query(history);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT test_id FROM outbox WHERE rejected = 0 ORDER BY queued_at, test_id"))) {
        while (query.next())
            tests.append(query.value(0).toString());
    }
    return tests;
}

bool RemoveFromOutbox(QSqlDatabase& history, const QString& testId)
{
    QSqlQuery query(history);
    query.prepare(QStringLiteral("DELETE FROM outbox WHERE test_id = ?"));
    query.addBindValue(testId);
    return query.exec();
}

bool NoteSendFailure(QSqlDatabase& history, const QString& testId, const QString& error, int rejectedBy)
{
    QSqlQuery query(history);
    query.prepare(QStringLiteral("UPDATE outbox SET attempts = attempts + 1, last_error = ?, rejected = ? "
                                 "WHERE test_id = ?"));
    query.addBindValue(error);
    query.addBindValue(rejectedBy);
    query.addBindValue(testId);
    return query.exec();
}

int RequeueRefusedBefore(QSqlDatabase& history, int serverVersion)
{
    QSqlQuery query(history);
    query.prepare(QStringLiteral("UPDATE outbox SET rejected = 0, last_error = NULL WHERE rejected <> 0 AND rejected < ?"));
    query.addBindValue(serverVersion);
    return query.exec() ? query.numRowsAffected() : 0;
}

} // namespace verzant::school
