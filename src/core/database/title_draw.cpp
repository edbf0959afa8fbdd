// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/title_draw.h"

#include "database/works_scans.h"
#include "text/line_reader.h"

#include <string_view>

namespace verzant {

namespace {

// Hands the title of each record that starts a new title to visit, in file
// order, until it returns false. Only the title before is kept, so memory
// stays that of the longest title.
template <typename Visit>
void ForEachNewTitle(const std::filesystem::path& file, Visit visit)
{
    // As the draw counts records: every marker line opens one, also one that
    // stands where a title should, and the line after it is its title.
    bool titleNext = false;
    bool anyTitle = false;
    bool going = true;
    std::string previous;
    const auto record = [&](std::string_view title) {
        if (anyTitle && title == previous)
            return true;
        anyTitle = true;
        previous.assign(title);
        going = visit(std::string_view(previous));
        return going;
    };
    LineReader reader(file);
    reader.ForEachLine([&](std::string_view line) {
        if (titleNext && !record(line))
            return false;
        titleNext = line == kRecordMarker;
        return true;
    });
    if (going && titleNext)
        record(std::string_view()); // a marker on the last line: its title is empty
}

} // namespace

int CountTitles(const std::filesystem::path& testFile)
{
    int count = 0;
    ForEachNewTitle(testFile, [&count](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::optional<std::string> FindTitleAt(const std::filesystem::path& testFile, int k)
{
    std::optional<std::string> found;
    if (k < 0)
        return found;
    int index = 0;
    ForEachNewTitle(testFile, [&](std::string_view title) {
        if (index++ < k)
            return true;
        found.emplace(title);
        return false;
    });
    return found;
}

} // namespace verzant
