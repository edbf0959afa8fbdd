// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The student's exam term, the list's deadline, and how practice fits before
// the exam: the one place that shortens the boxes' pauses as the exam nears.

#include "exam_list/list_rules.h"

#include <QDate>
#include <QString>

#include <optional>

namespace verzant::exam_list {

enum class TermKind { None, Spring, Autumn, Date };

struct ExamTerm {
    TermKind kind = TermKind::None;
    QDate date; // the exam's day for TermKind::Date

    bool operator==(const ExamTerm&) const = default;
};

// "spring", "autumn", "2027-05-20" or "" as the history keeps it, and back.
QString TermText(const ExamTerm& term);
ExamTerm TermFrom(const QString& text);

// The school year "2026/2027" that `today` falls in (from September on, the next one).
QString SchoolYear(const QDate& today);

// The day of the exam the term stands for: the given date, or the term's
// first oral exams of the school year of `today` (16 May in spring,
// 1 September in autumn); nothing without a term.
std::optional<QDate> ExamDay(const ExamTerm& term, const QDate& today);

// The last day to hand the list in: the school's, else 31 March for the
// spring term and 30 June for the autumn one (a date before July counts as
// spring); nothing without a term and a school's date.
std::optional<QDate> ListDeadline(const ExamTerm& term, const ListRules& rules, const QDate& today);

// Whether the list can still be changed on `today`: until the school's deadline.
bool ListChangeable(const ListRules& rules, const QDate& today);

// "Do zkoušky zbývá 42 dní." and the like; empty without a term.
QString DaysLeftText(const ExamTerm& term, const QDate& today);

// The days a work of her list waits in `box` after a good answer on `today`:
// the box's own pause, but at most half the days left to the exam, so that
// each work comes up again, more often as the day nears, and none is due on
// the exam's day or after it.
int ExamPauseDays(int box, const QDate& today, const std::optional<QDate>& examDay);

} // namespace verzant::exam_list
