// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The student's list of works for the oral exam, kept in the history file
// (tables of schema version 4):
//   exam_list(user_name, position, title; PRIMARY KEY (user_name, title)):
//             her works in the order she put them on the list
//   exam_plan(user_name PRIMARY KEY, class_name, term, changed): her class as
//             the form names it, her term ("spring", "autumn", "yyyy-MM-dd"
//             or ''), and when she last changed the list (UTC, ISO 8601)

#include "exam_list/exam_term.h"
#include "history/history_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace verzant::exam_list {

struct StoredList {
    QStringList titles;
    QString className;
    ExamTerm term;
    QDateTime changed; // invalid when she never saved a list

    bool operator==(const StoredList&) const = default;
};

// Her list as kept; an empty one when she has none. Throws FileError.
StoredList ReadList(const QSqlDatabase& db, const QString& userName);
// Just her titles, in order: what the drill of her list asks.
QStringList ListTitles(const QSqlDatabase& db, const QString& userName);
// Her titles as the drill of her list asks them: those due in the practice
// boxes on `today` first (due longest first), then the rest in her order.
// Throws FileError.
QStringList DrillTitles(const QSqlDatabase& db, const QString& userName, const QDate& today);
// Replaces her list in one transaction; `changed` is set to now. Throws FileError.
void SaveList(QSqlDatabase& db, const QString& userName, const StoredList& list);

// The record step that keeps every work of her list in the practice boxes
// until the exam: a good answer to one of her works leaves it in its box (or
// puts a learnt one back into the last box) with the pause ExamPauseDays
// allows. It runs after the boxes' own step. `today` and the exam's day are
// asked at each recording.
history::HistoryStore::RecordStep ListBoxesStep();

} // namespace verzant::exam_list
