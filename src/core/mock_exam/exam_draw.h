// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace verzant {
class RandomSource;
}

namespace verzant::mock_exam {

// A work of the student's list of 20, as the rehearsal shows it.
struct ExamWork {
    QString title;
    QString authors; // as shown, "Karel Jaromír Erben"
    QString genre;   // "poezie", empty when not known
    QString group;   // the period group's name, empty when not known
};

// The student's list as the rehearsal draws from it.
struct DrawList {
    std::vector<ExamWork> works;
    // The list meets the exam's rules; at the exam, a list that does not
    // means a draw from the whole school list.
    bool valid = true;
};

// A work drawn at an earlier rehearsal: its title, the local day of the
// draw, and whether that rehearsal was carried to its end.
struct PastDraw {
    QString title;
    QDate day;
    bool rehearsed = false;
};

// The work of `works` to rehearse on `today`: never one drawn already that
// day, and of the rest, at random, one of those rehearsed the fewest times
// (the works not rehearsed yet before any other). Nothing when every work
// was drawn today.
std::optional<std::size_t> DrawExamWork(const std::vector<ExamWork>& works, const std::vector<PastDraw>& past,
                                        const QDate& today, RandomSource& random);

} // namespace verzant::mock_exam
