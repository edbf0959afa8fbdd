// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_checks.h"

#include <algorithm>

namespace verzant::works_editing {

// Runs the database checks over a document's serialized bytes and maps each reported line number
// back to the topic or work that holds it. Bytes and starts must come from the same document
// state, or the line counts disagree.
std::vector<PlacedProblem> CheckDocument(const WorksDocument& document)
{
    return PlaceProblems(CheckDatabaseBytes(document.Bytes()), document.PlaceStarts());
}

std::vector<PlacedProblem> PlaceProblems(const CheckReport& report,
                                         const std::vector<WorksDocument::PlaceStart>& starts)
{
    std::vector<PlacedProblem> placed;
    placed.reserve(report.problems.size());
    for (const Problem& problem : report.problems) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), problem.line,
                                            [](int line, const WorksDocument::PlaceStart& start) {
                                                return line < start.line;
                                            });
        const Place place = after == starts.begin() ? Place{} : std::prev(after)->place;
        placed.push_back({place, problem});
    }
    return placed;
}

} // namespace verzant::works_editing
