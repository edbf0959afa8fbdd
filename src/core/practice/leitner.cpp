// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/leitner.h"

#include <algorithm>
#include <array>
#include <utility>

namespace verzant::practice {

int PauseDays(int box)
{
    constexpr std::array<int, kLastBox> kPauses{1, 2, 4, 7, 14};
    return kPauses[static_cast<std::size_t>(std::clamp(box, kFirstBox, kLastBox) - 1)];
}

std::optional<BoxState> AfterAnswer(const std::optional<BoxState>& current, bool good, const QDate& today)
{
    if (!good)
        return BoxState{kFirstBox, today};
    if (!current || current->box >= kLastBox)
        return std::nullopt;
    const int box = current->box + 1;
    return BoxState{box, today.addDays(PauseDays(box))};
}

namespace {
std::function<QDate()>& TodaySource()
{
    static std::function<QDate()> source;
    return source;
}
} // namespace

QDate Today()
{
    return TodaySource() ? TodaySource()() : QDate::currentDate();
}

void SetToday(std::function<QDate()> today)
{
    TodaySource() = std::move(today);
}

} // namespace verzant::practice
