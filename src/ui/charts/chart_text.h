// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace verzant::charts {

// "90,0 %": the Czech decimal comma, the number and its sign kept on one line.
inline QString PercentText(double percent)
{
    return QString::number(percent, 'f', 1).replace(u'.', u',') + QChar(0x00A0) + u'%';
}

// "po", "út", … "ne".
inline QString WeekdayText(const QDate& date)
{
    static const char* const kDays[] = {"po", "út", "st", "čt", "pá", "so", "ne"};
    return QString::fromUtf8(kDays[date.dayOfWeek() - 1]);
}

// "po 5. 1.": the day of the week and the date, never read as a count.
inline QString WeekdayDateText(const QDate& date)
{
    return WeekdayText(date) + u' ' + date.toString(QStringLiteral("d. M."));
}

} // namespace verzant::charts
