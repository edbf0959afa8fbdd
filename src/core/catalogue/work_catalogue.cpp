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

std::vector<FactsLinePlace> PlaceFactsLines(const std::vector<std::string_view>& lines)
{
    const auto isMarker = [](std::string_view line) { return line == kTopicHeader || line == kRecordMarker; };
    std::vector<FactsLinePlace> places;
    std::optional<std::size_t> record; // the whole record before, in this topic
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i] == kTopicHeader) {
            record.reset();
            i += i + 1 < lines.size() && !isMarker(lines[i + 1]) ? 2 : 1;
        } else if (lines[i] == kRecordMarker) {
            std::size_t fields = 0;
            while (fields < 3 && i + 1 + fields < lines.size() && !isMarker(lines[i + 1 + fields]))
                ++fields;
            record = fields == 3 ? std::optional(i) : std::nullopt;
            i += 1 + fields;
        } else {
            if (IsFactsLine(lines[i]))
                places.push_back(FactsLinePlace{i, record});
            ++i;
        }
    }
    return places;
}

namespace {

// Hands each facts line under a whole record to visit(title bytes, parsed line).
template <typename Visit>
void ForEachFactsLine(const std::filesystem::path& database, Visit visit)
{
    std::vector<std::string> lines;
    LineReader reader(database);
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    const TextEncoding encoding = DetectFileEncoding(database);
    for (const FactsLinePlace& place : PlaceFactsLines({lines.begin(), lines.end()})) {
        if (place.record)
            visit(lines[*place.record + 1], ParseFactsLine(DecodeText(lines[place.line], encoding)));
    }
}

} // namespace

Catalogue ReadCatalogue(const std::filesystem::path& database)
{
    Catalogue catalogue;
    ForEachFactsLine(database, [&catalogue](const std::string& title, const ParsedFacts& parsed) {
        const WorkFacts& found = parsed.facts;
        if (found == WorkFacts{})
            return;
        WorkFacts& facts = catalogue[title];
        KeepFirst(facts.genre, found.genre);
        KeepFirst(facts.group, found.group);
        KeepFirst(facts.year, found.year);
    });
    return catalogue;
}

std::map<std::string, std::vector<QString>> ReadPartsOfWorks(const std::filesystem::path& database)
{
    std::map<std::string, std::vector<QString>> parts;
    ForEachFactsLine(database, [&parts](const std::string& title, const ParsedFacts& parsed) {
        if (!parsed.parts.empty())
            parts.try_emplace(title, parsed.parts);
    });
    return parts;
}

} // namespace verzant::catalogue
