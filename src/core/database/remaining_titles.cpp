#include "database/remaining_titles.h"

#include "database/works_scans.h"
#include "text/line_reader.h"

namespace verzant {

bool ContainsTitleOutside(const std::filesystem::path& file, const std::unordered_set<std::string>& titles)
{
    LineReader reader(file);
    while (!reader.AtEnd()) {
        if (reader.NextLine() != kRecordMarker)
            continue;
        if (!titles.contains(reader.ReadLine()))
            return true;
    }
    return false;
}

} // namespace verzant
