// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Leitner boxes: every work the user has missed sits in box 1 to 5 with the
// day it is due for practice again.

#include <QDate>

#include <functional>
#include <optional>

namespace verzant::practice {

inline constexpr int kFirstBox = 1;
inline constexpr int kLastBox = 5;

struct BoxState {
    int box = kFirstBox;
    QDate due;

    bool operator==(const BoxState&) const = default;
};

// Days a work waits in a box before it is due again: 1, 2, 4, 7, 14 for
// boxes 1 to 5.
int PauseDays(int box);

// The box after one answer given on `today`. A miss puts the work into box 1,
// due at once; a good answer moves a boxed work one box up, due after that
// box's pause, and takes it out of box 5 (learnt: nothing). A good answer to
// a work without a box leaves it without one.
std::optional<BoxState> AfterAnswer(const std::optional<BoxState>& current, bool good, const QDate& today);

// The day the boxes go by: the local date, or what a test has set instead.
QDate Today();
void SetToday(std::function<QDate()> today); // an empty function restores the local date

} // namespace verzant::practice
