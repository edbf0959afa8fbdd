// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/list_store.h"

#include "history/finished_test.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "text/file_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace verzant::exam_list {

namespace {

// Keeps a student's exam list in two tables, orders its titles for a drill and keeps her listed
// works in the practice boxes after a test. Statements go through Run, and a failed one leaves
// through Throw as a FileError. SaveList writes the rows ReadList later returns, and both
// DrillTitles and the step built by ListBoxesStep start from those titles.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

[[noreturn]] void Throw(const QSqlDatabase& db, const QString& action, const QSqlError& error)
{
    throw FileError(db.databaseName().toStdString(),
                    QStringLiteral("Maturitní seznam nelze %1: %2").arg(action, error.text()).toStdString());
}

// Binds the values to the question marks by position, so their order must follow the SQL. The
// returned query stands before its first row: call next() before reading a value.
QSqlQuery Run(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const QString& action)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        Throw(db, action, query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        Throw(db, action, query.lastError());
    return query;
}

} // namespace

StoredList ReadList(const QSqlDatabase& db, const QString& userName)
{
    const QString action = QStringLiteral("přečíst");
    StoredList list;
    QSqlQuery titles = Run(db, QStringLiteral("SELECT title FROM exam_list WHERE user_name = ? ORDER BY position"),
                           {userName}, action);
    while (titles.next())
        list.titles.push_back(titles.value(0).toString());
    QSqlQuery plan = Run(db, QStringLiteral("SELECT class_name, term, changed FROM exam_plan WHERE user_name = ?"),
                         {userName}, action);
    // Without a plan row the class, term and change time keep their defaults, whatever titles were
    // found.
    if (plan.next()) {
        list.className = plan.value(0).toString();
        list.term = TermFrom(plan.value(1).toString());
        list.changed = QDateTime::fromString(plan.value(2).toString(), Qt::ISODate);
    }
    return list;
}

QStringList ListTitles(const QSqlDatabase& db, const QString& userName)
{
    return ReadList(db, userName).titles;
}

// With the list A, B, C and the due titles C, X, A the drill is C, A, B: X is not on her list, and
// B follows because it is not due.
QStringList DrillTitles(const QSqlDatabase& db, const QString& userName, const QDate& today)
{
    const QStringList titles = ListTitles(db, userName);
    QStringList due;
    try {
        due = practice::DueTitles(db, userName, today);
    } catch (const practice::BoxesError& error) {
        // Rethrown as FileError so that a caller has one exception type to catch.
        throw FileError(db.databaseName().toStdString(), error.what());
    }
    QStringList drill;
    for (const QString& title : due)
        if (titles.contains(title))
            drill.push_back(title);
    for (const QString& title : titles)
        if (!drill.contains(title))
            drill.push_back(title);
    return drill;
}

// Opens its own transaction, and SQLite does not nest them, so the caller must not have one open.
void SaveList(QSqlDatabase& db, const QString& userName, const StoredList& list)
{
    const QString action = QStringLiteral("uložit");
    if (!db.transaction())
        Throw(db, action, db.lastError());
    try {
        Run(db, QStringLiteral("DELETE FROM exam_list WHERE user_name = ?"), {userName}, action);
        // Positions start at 1. A repeated title is ignored but still uses up a number: A, A, B is
        // stored as A 1 and B 3, which keeps the order.
        int position = 0;
        for (const QString& title : list.titles)
            Run(db, QStringLiteral("INSERT OR IGNORE INTO exam_list (user_name, position, title) VALUES (?, ?, ?)"),
                {userName, ++position, title}, action);
        // The change time is taken from the clock here; list.changed is not read.
        Run(db,
            QStringLiteral("INSERT OR REPLACE INTO exam_plan (user_name, class_name, term, changed) VALUES (?, ?, ?, ?)"),
            {userName, list.className, TermText(list.term),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
            action);
        // Commits inside the try block so that a failed commit is rolled back too.
        if (!db.commit())
            Throw(db, action, db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}

history::HistoryStore::RecordStep ListBoxesStep()
{
    return [](QSqlDatabase& db, const history::FinishedTest& test) {
        const StoredList list = ReadList(db, test.userName);
        if (list.titles.isEmpty())
            return;
        const QDate today = practice::Today();
        const std::optional<QDate> examDay = ExamDay(list.term, today);
        // The exam day itself already counts as over. With no known exam day the step goes on and
        // hands the empty value to ExamPauseDays.
        if (examDay && *examDay <= today)
            return; // after the exam the boxes go by their own pauses
        const QString action = QStringLiteral("zapsat");
        for (const history::WorkAnswer& work : test.works) {
            // A missed work keeps the box and due day it already has.
            if (history::IsMiss(work.outcome) || !list.titles.contains(work.title))
                continue;
            // The boxes' own step has moved it already; a learnt work has left them.
            QSqlQuery read = Run(db, QStringLiteral("SELECT box FROM boxes WHERE user_name = ? AND title = ?"),
                                 {test.userName, work.title}, action);
            const int box = read.next() ? read.value(0).toInt() : practice::kLastBox;
            read.finish();
            // Inserts a row for a learnt work that has none, and otherwise rewrites the due day
            // with the box unchanged.
            Run(db,
                QStringLiteral("INSERT OR REPLACE INTO boxes (user_name, title, box, due) VALUES (?, ?, ?, ?)"),
                {test.userName, work.title, box,
                 today.addDays(ExamPauseDays(box, today, examDay)).toString(kDateFormat)},
                action);
        }
    };
}

} // namespace verzant::exam_list
