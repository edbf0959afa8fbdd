#include "database/remaining_titles.h"

#include "database/works_scans.h"
#include "text/line_reader.h"

namespace verzant {

bool ContainsTitleOutside(const std::filesystem::path& file, const std::unordered_set<std::string>& titles)
{
    // The line after a marker is its title, never a marker itself.
    bool titleNext = false;
    bool outside = false;
    std::string title; // one buffer for every lookup
    LineReader reader(file);
    reader.ForEachLine([&](std::string_view line) {
        if (titleNext) {
            titleNext = false;
            title.assign(line);
            outside = !titles.contains(title);
            return !outside;
        }
        titleNext = line == kRecordMarker;
        return true;
    });
    if (titleNext) {
        outside = !titles.contains(std::string()); // a marker on the last line: its title is empty
    }
    return outside;
}

} // namespace verzant
