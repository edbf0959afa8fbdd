// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_boxes.h"

#include "history/finished_test.h"
#include "history/history_store.h"
#include "practice/leitner.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace verzant::practice {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

void Run(QSqlQuery& query)
{
    if (!query.exec())
        throw BoxesError(query.lastError().text().toStdString());
}

QSqlQuery Prepared(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw BoxesError(query.lastError().text().toStdString());
    return query;
}

} // namespace

void RecordBoxes(const QSqlDatabase& db, const history::FinishedTest& test, const QDate& today)
{
    QSqlQuery read = Prepared(db, QStringLiteral("SELECT box, due FROM boxes WHERE user_name = ? AND title = ?"));
    QSqlQuery write = Prepared(db, QStringLiteral("INSERT OR REPLACE INTO boxes (user_name, title, box, due) "
                                                  "VALUES (?, ?, ?, ?)"));
    QSqlQuery remove = Prepared(db, QStringLiteral("DELETE FROM boxes WHERE user_name = ? AND title = ?"));
    for (const history::WorkAnswer& work : test.works) {
        read.addBindValue(test.userName);
        read.addBindValue(work.title);
        Run(read);
        std::optional<BoxState> current;
        if (read.next())
            current = BoxState{read.value(0).toInt(), QDate::fromString(read.value(1).toString(), kDateFormat)};
        read.finish();

        const std::optional<BoxState> next = AfterAnswer(current, !history::IsMiss(work.outcome), today);
        if (next) {
            write.addBindValue(test.userName);
            write.addBindValue(work.title);
            write.addBindValue(next->box);
            write.addBindValue(next->due.toString(kDateFormat));
            Run(write);
        } else if (current) {
            remove.addBindValue(test.userName);
            remove.addBindValue(work.title);
            Run(remove);
        }
    }
}

history::HistoryStore::RecordStep BoxesStep()
{
    return [](const QSqlDatabase& db, const history::FinishedTest& test) { RecordBoxes(db, test, Today()); };
}

QStringList DueTitles(const QSqlDatabase& db, const QString& userName, const QDate& today)
{
    QSqlQuery query = Prepared(db, QStringLiteral("SELECT title FROM boxes WHERE user_name = ? AND due <= ? "
                                                  "ORDER BY due, box, title"));
    query.addBindValue(userName);
    query.addBindValue(today.toString(kDateFormat));
    Run(query);
    QStringList titles;
    while (query.next())
        titles.append(query.value(0).toString());
    return titles;
}

void RemoveBoxes(const QSqlDatabase& db, const QString& userName, const QStringList& titles)
{
    QSqlQuery remove = Prepared(db, QStringLiteral("DELETE FROM boxes WHERE user_name = ? AND title = ?"));
    for (const QString& title : titles) {
        remove.addBindValue(userName);
        remove.addBindValue(title);
        Run(remove);
    }
}

BoxesOverview ReadBoxesOverview(const QSqlDatabase& db, const QString& userName, const QDate& today)
{
    BoxesOverview overview;
    QSqlQuery query = Prepared(db, QStringLiteral("SELECT box, due FROM boxes WHERE user_name = ?"));
    query.addBindValue(userName);
    Run(query);
    while (query.next()) {
        const int box = query.value(0).toInt();
        if (box >= kFirstBox && box <= kLastBox)
            ++overview.inBox[static_cast<std::size_t>(box - 1)];
        const QDate due = QDate::fromString(query.value(1).toString(), kDateFormat);
        const qint64 days = due.isValid() ? std::max<qint64>(0, today.daysTo(due)) : 0;
        if (days < kDaysAhead)
            ++overview.due[static_cast<std::size_t>(days)];
    }
    return overview;
}

} // namespace verzant::practice
