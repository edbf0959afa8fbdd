// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace verzant {

// Whether names are judged tolerantly: the school's choice for every student
// where its skola.ini makes one, else the student's own from config.ini. The
// student's own choice is kept while the school's applies.
struct JudgingChoice {
    std::optional<bool> school;
    bool own = false;

    bool Tolerant() const { return school.value_or(own); }
    bool StudentMayChange() const { return !school; }
    // What config.ini keeps, given what the menu item shows.
    bool Kept(bool shown) const { return school ? own : shown; }
};

} // namespace verzant
