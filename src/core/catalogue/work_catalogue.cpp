// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_catalogue.h"

#include "database/works_scans.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <optional>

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
    Catalogue catalogue;
    LineReader reader(database);
    const TextEncoding encoding = DetectFileEncoding(database);
    std::optional<std::string> title; // of the record before, in this topic
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        if (line == kTopicHeader) {
            title.reset();
            reader.NextLine(); // the topic's name
        } else if (line == kRecordMarker) {
            title = reader.ReadLine();
            reader.NextLine();
            reader.NextLine();
        } else if (title && IsFactsLine(line)) {
            const WorkFacts found = ParseFactsLine(DecodeText(line, encoding)).facts;
            WorkFacts& facts = catalogue[*title];
            KeepFirst(facts.genre, found.genre);
            KeepFirst(facts.group, found.group);
            KeepFirst(facts.year, found.year);
            if (facts == WorkFacts{})
                catalogue.erase(*title);
        }
    }
    return catalogue;
}

} // namespace verzant::catalogue
