// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/database_check.h"
#include "works_document.h"

#include <vector>

namespace verzant::works_editing {

struct PlacedProblem {
    Place place; // the topic or work whose lines hold the problem
    Problem problem;
};

// The checks of `verzant --check` on the document as it would be saved,
// each problem placed at the topic or work its line belongs to.
std::vector<PlacedProblem> CheckDocument(const WorksDocument& document);

// The same in two steps, for a check that runs beside the window: the report
// of the document's bytes placed by the document's PlaceStarts() of then.
std::vector<PlacedProblem> PlaceProblems(const CheckReport& report,
                                         const std::vector<WorksDocument::PlaceStart>& starts);

} // namespace verzant::works_editing
