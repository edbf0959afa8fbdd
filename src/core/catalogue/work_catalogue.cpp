// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_catalogue.h"

#include "database/works_scans.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <optional>
#include <vector>

namespace verzant::catalogue {

namespace {

template <typename T>
void KeepFirst(std::optional<T>& kept, const std::optional<T>& found)
{
    if (!kept)
        kept = found;
}

} // namespace

Catalogue ReadCatalogue(const std::filesystem::path& database)
{
    std::vector<std::string> lines;
    LineReader reader(database);
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    const TextEncoding encoding = DetectFileEncoding(database);
    const auto isMarker = [](const std::string& line) { return line == kTopicHeader || line == kRecordMarker; };
    Catalogue catalogue;
    std::optional<std::string> title; // of the record before, in this topic
    // The records as --check reads them: a marker line ends a record cut
    // short, and facts under such a record belong to none.
    for (std::size_t i = 0; i < lines.size();) {
        const std::string& line = lines[i];
        if (line == kTopicHeader) {
            title.reset();
            i += i + 1 < lines.size() && !isMarker(lines[i + 1]) ? 2 : 1;
        } else if (line == kRecordMarker) {
            std::size_t fields = 0;
            while (fields < 3 && i + 1 + fields < lines.size() && !isMarker(lines[i + 1 + fields]))
                ++fields;
            title = fields == 3 ? std::optional(lines[i + 1]) : std::nullopt;
            i += 1 + fields;
        } else {
            if (title && IsFactsLine(line)) {
                const WorkFacts found = ParseFactsLine(DecodeText(line, encoding)).facts;
                if (found != WorkFacts{}) {
                    WorkFacts& facts = catalogue[*title];
                    KeepFirst(facts.genre, found.genre);
                    KeepFirst(facts.group, found.group);
                    KeepFirst(facts.year, found.year);
                }
            }
            ++i;
        }
    }
    return catalogue;
}

} // namespace verzant::catalogue
