// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam/exam_draw.h"

#include "engine/random_source.h"

#include <QHash>
#include <QSet>

#include <limits>

namespace verzant::mock_exam {

// Picks an index into works in two passes: the first gathers from past the titles drawn today and
// the number of completed rehearsals of each title, the second keeps the indices with the lowest
// number. Works and draws are matched by title alone.
std::optional<std::size_t> DrawExamWork(const std::vector<ExamWork>& works, const std::vector<PastDraw>& past,
                                        const QDate& today, RandomSource& random)
{
    QSet<QString> drawnToday;
    QHash<QString, int> rehearsals;
    for (const PastDraw& draw : past) {
        if (draw.day == today)
            drawnToday.insert(draw.title);
        if (draw.rehearsed)
            ++rehearsals[draw.title];
    }
    int fewest = std::numeric_limits<int>::max();
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < works.size(); ++i) {
        if (drawnToday.contains(works[i].title))
            continue;
        const int count = rehearsals.value(works[i].title);
        // A lower count throws out the candidates so far: counts 2, 1, 1 leave indices 1 and 2.
        if (count < fewest) {
            fewest = count;
            candidates.clear();
        }
        if (count == fewest)
            candidates.push_back(i);
    }
    // Returns before random is asked to choose from zero candidates.
    if (candidates.empty())
        return std::nullopt;
    return candidates[static_cast<std::size_t>(random.Next(static_cast<int>(candidates.size())))];
}

} // namespace verzant::mock_exam
