// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/grading.h"
#include "engine/random_source.h"

namespace verzant {

// The rules a test follows by its kind. A test of the ticked topics draws at
// random over the titles of its file, runs in the mode the menu says and is
// graded over 20 works. A practice test asks the works of its own file in the
// file's order, always by the classic rules, and is graded over its own
// number of works (at most 20).
class TestRules {
public:
    // The kind of the tests started from now on.
    void SetPractice(bool practice) { practice_ = practice; }
    bool Practice() const { return practice_; }

    // Whether the test runs in the real mode, the menu's item for it checked.
    bool RealMode(bool realChecked) const { return realChecked && !practice_; }

    // The works the grade is taken over, of the test file's works.
    int GradedWorks(int worksInTest) const { return practice_ ? TestLength(worksInTest) : kTestLength; }

    // A test begins: a practice test asks from its file's first work again.
    void BeginTest() { nextPracticeTitle_ = 0; }
    // The title number of the next draw among the test file's titles. Over
    // the titles, not the records: a work of several records comes up as
    // often as any other.
    int NextDraw(RandomSource& random, int titles)
    {
        return practice_ ? nextPracticeTitle_++ : random.Next(titles);
    }

private:
    bool practice_ = false;
    int nextPracticeTitle_ = 0;
};

} // namespace verzant
