// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/remaining_titles.h"

#include "database/scan/marker_reader.h"
#include "database/scan/title_runs.h"

namespace verzant {

bool ContainsTitleOutside(const std::filesystem::path& file, const std::unordered_set<std::string>& titles)
{
    // The records of a title after its first have its title: one lookup for
    // them all.
    MarkerReader reader(file);
    TitleRuns runs(reader);
    std::string title; // one buffer for every lookup
    while (const auto next = runs.NextTitle()) {
        title.assign(*next);
        if (!titles.contains(title)) {
            return true;
        }
    }
    return false;
}

} // namespace verzant
