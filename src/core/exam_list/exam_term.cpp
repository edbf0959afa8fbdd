// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/exam_term.h"

#include "practice/leitner.h"

#include <algorithm>

namespace verzant::exam_list {

namespace {

// The calendar year the school year of `today` ends in.
int EndingYear(const QDate& today)
{
    return today.month() >= 9 ? today.year() + 1 : today.year();
}

QString DaysText(qint64 days)
{
    if (days == 1)
        return QStringLiteral("1 den");
    if (days >= 2 && days <= 4)
        return QStringLiteral("%1 dny").arg(days);
    return QStringLiteral("%1 dní").arg(days);
}

} // namespace

QString TermText(const ExamTerm& term)
{
    switch (term.kind) {
    case TermKind::Spring:
        return QStringLiteral("spring");
    case TermKind::Autumn:
        return QStringLiteral("autumn");
    case TermKind::Date:
        return term.date.toString(Qt::ISODate);
    case TermKind::None:
        break;
    }
    return {};
}

ExamTerm TermFrom(const QString& text)
{
    if (text == QLatin1String("spring"))
        return {TermKind::Spring, {}};
    if (text == QLatin1String("autumn"))
        return {TermKind::Autumn, {}};
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? ExamTerm{TermKind::Date, date} : ExamTerm{};
}

QString SchoolYear(const QDate& today)
{
    const int end = EndingYear(today);
    return QStringLiteral("%1/%2").arg(end - 1).arg(end);
}

std::optional<QDate> ExamDay(const ExamTerm& term, const QDate& today)
{
    switch (term.kind) {
    case TermKind::Spring:
        return QDate(EndingYear(today), 5, 16);
    case TermKind::Autumn:
        return QDate(EndingYear(today), 9, 1);
    case TermKind::Date:
        return term.date;
    case TermKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<QDate> ListDeadline(const ExamTerm& term, const ListRules& rules, const QDate& today)
{
    if (rules.deadline.isValid())
        return rules.deadline;
    const std::optional<QDate> day = ExamDay(term, today);
    if (!day)
        return std::nullopt;
    const bool spring = term.kind == TermKind::Spring || (term.kind == TermKind::Date && day->month() <= 6);
    return spring ? QDate(day->year(), 3, 31) : QDate(day->year(), 6, 30);
}

bool ListChangeable(const ListRules& rules, const QDate& today)
{
    return !rules.deadline.isValid() || today <= rules.deadline;
}

QString DaysLeftText(const ExamTerm& term, const QDate& today)
{
    const std::optional<QDate> day = ExamDay(term, today);
    if (!day)
        return {};
    const qint64 days = today.daysTo(*day);
    const QString when = term.kind == TermKind::Date ? day->toString(QStringLiteral("d. M. yyyy"))
                                                     : QStringLiteral("přibližně %1").arg(day->toString(QStringLiteral("d. M. yyyy")));
    if (days < 0)
        return QStringLiteral("Zkouška (%1) už byla.").arg(when);
    if (days == 0)
        return QStringLiteral("Zkouška (%1) je dnes.").arg(when);
    return QStringLiteral("Do zkoušky (%1) zbývá %2.").arg(when, DaysText(days));
}

int ExamPauseDays(int box, const QDate& today, const std::optional<QDate>& examDay)
{
    const int pause = practice::PauseDays(box);
    if (!examDay || *examDay <= today)
        return pause;
    const qint64 daysLeft = today.daysTo(*examDay);
    return static_cast<int>(std::min<qint64>(pause, daysLeft / 2));
}

} // namespace verzant::exam_list
