// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_export/works_table.h"

#include "catalogue/work_catalogue.h"
#include "database/works_scans.h"
#include "text/text_encoding.h"

#include <map>
#include <string>

namespace verzant::works_export {

namespace {

// The lines as the program's line reader gives them: Ctrl+Z ends the file,
// a UTF-8 byte-order mark is passed over, CR LF or LF ends a line and a lone
// CR is no text.
std::vector<std::string> LinesOf(std::string_view bytes)
{
    // Without a Ctrl+Z find gives npos, and substr then keeps everything.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    std::vector<std::string> lines;
    // A final LF adds no empty line after it, but an empty line between two others is kept: "a",
    // LF, LF, "b" gives three lines.
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string line(bytes.substr(0, lf));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

bool IsMarker(std::string_view line) { return line == kTopicHeader || line == kRecordMarker; }

template <typename T>
void KeepFirst(std::optional<T>& kept, const std::optional<T>& found)
{
    if (!kept)
        kept = found;
}

} // namespace

std::vector<WorkRow> ReadWorkRows(std::string_view database, const QStringList& topics)
{
    const std::vector<std::string> lines = LinesOf(database);
    // Detected from the whole bytes, as LinesOf has already dropped the byte-order mark from the
    // lines.
    const TextEncoding encoding = DetectEncoding(database);
    // A title's facts gather from all its records, the first of each kind
    // holding, as the catalogue reads them.
    std::map<std::string, catalogue::WorkFacts> facts;
    for (const catalogue::FactsLinePlace& place : catalogue::PlaceFactsLines({lines.begin(), lines.end()})) {
        if (!place.record)
            continue;
        const catalogue::WorkFacts found = catalogue::ParseFactsLine(DecodeText(lines[place.line], encoding)).facts;
        // The key is the undecoded title line, the one after the record's marker, and the lookup
        // below uses the same bytes. Facts that already have a value are not replaced by later
        // ones.
        catalogue::WorkFacts& kept = facts[lines[*place.record + 1]];
        KeepFirst(kept.genre, found.genre);
        KeepFirst(kept.group, found.group);
        KeepFirst(kept.year, found.year);
    }
    std::vector<WorkRow> rows;
    QString topic;
    // No chosen topics means all of them, including records that stand before the first topic
    // header.
    bool wanted = topics.isEmpty();
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i] == kTopicHeader) {
            // A marker right after the header is not a name: the topic stays empty and i moves by
            // one, so that the marker is handled in the next round.
            const bool named = i + 1 < lines.size() && !IsMarker(lines[i + 1]);
            topic = named ? DecodeText(lines[i + 1], encoding) : QString();
            wanted = topics.isEmpty() || topics.contains(topic);
            i += named ? 2 : 1;
        } else if (lines[i] == kRecordMarker) {
            // Counts title, surname and first name, stopping at a marker or the end; an empty line
            // counts as a field. With a marker after the surname, fields is 2, no row is added and
            // i moves by 3, onto that marker.
            std::size_t fields = 0;
            while (fields < 3 && i + 1 + fields < lines.size() && !IsMarker(lines[i + 1 + fields]))
                ++fields;
            if (fields == 3 && wanted) {
                // Most of a row comes from its own record; the facts come from the title, so
                // co-authors' rows carry the same ones.
                const auto found = facts.find(lines[i + 1]);
                rows.push_back({.topic = topic,
                                .title = DecodeText(lines[i + 1], encoding),
                                .surname = DecodeText(lines[i + 2], encoding),
                                .firstName = DecodeText(lines[i + 3], encoding),
                                .facts = found == facts.end() ? catalogue::WorkFacts{} : found->second});
            }
            i += 1 + fields;
        } else {
            // Lines outside a topic header or a record's three fields are passed over here.
            ++i;
        }
    }
    return rows;
}

std::array<QString, 7> CellsOf(const WorkRow& row)
{
    const catalogue::WorkFacts& facts = row.facts;
    // The order must follow kHeader, and the export counts on group and year being columns 5 and
    // 6. A missing fact gives an empty text, so it differs from a real 0.
    return {row.topic,
            row.title,
            row.surname,
            row.firstName,
            facts.genre ? catalogue::GenreName(*facts.genre) : QString(),
            facts.group ? QString::number(static_cast<int>(*facts.group)) : QString(),
            facts.year ? QString::number(*facts.year) : QString()};
}

} // namespace verzant::works_export
