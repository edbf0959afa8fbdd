// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/remaining_titles.h"

#include "database/works_scans.h"
#include "text/line_reader.h"

namespace verzant {

bool ContainsTitleOutside(const std::filesystem::path& file, const std::unordered_set<std::string>& titles)
{
    // As the draw counts them: every marker line opens a record, also one
    // that stands where a title should, and the line after it is its title.
    bool titleNext = false;
    bool outside = false;
    std::string title; // one buffer for every lookup
    LineReader reader(file);
    reader.ForEachLine([&](std::string_view line) {
        if (titleNext) {
            title.assign(line);
            outside = !titles.contains(title);
            if (outside) {
                return false;
            }
        }
        titleNext = line == kRecordMarker;
        return true;
    });
    if (!outside && titleNext) {
        outside = !titles.contains(std::string()); // a marker on the last line: its title is empty
    }
    return outside;
}

} // namespace verzant
