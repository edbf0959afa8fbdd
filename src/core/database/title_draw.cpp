// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/title_draw.h"

#include "database/scan/marker_reader.h"
#include "database/scan/title_runs.h"
#include "database/works_scans.h"

#include <cstddef>
#include <string_view>

namespace verzant {

int CountTitles(const std::filesystem::path& testFile)
{
    MarkerReader reader(testFile);
    TitleRuns runs(reader);
    std::size_t count = 0;
    while (runs.NextTitle()) {
        count += 1 + runs.PassRecords();
    }
    return static_cast<int>(count);
}

std::optional<std::string> FindTitleAt(const std::filesystem::path& testFile, int k)
{
    return ReadForAnswer(testFile, std::nullopt, k).drawnTitle;
}

AnswerReading ReadForAnswer(const std::filesystem::path& file, std::optional<std::string_view> authorsOf,
                            std::optional<int> titleAt)
{
    MarkerReader reader(file);
    return ReadForAnswer(reader, authorsOf, titleAt);
}

AnswerReading ReadForAnswer(MarkerReader& reader, std::optional<std::string_view> authorsOf,
                            std::optional<int> titleAt)
{
    // Two readings of the same lines, each with its own rule, from marker to
    // marker while neither wants the line after one. The lookup takes the
    // line after a marker as a candidate title and, after a match, the two
    // after that as names, none of them ever a marker. The draw counts every
    // marker line as a record, also one where a title or a name stands, and
    // takes the line after it as the record's title.
    enum class Lookup { Off, Marker, Title, Surname, FirstName };
    AnswerReading found;
    AuthorList authors;
    Lookup lookup = Lookup::Off;
    if (authorsOf) {
        lookup = authorsOf->empty() ? Lookup::Off : Lookup::Marker;
        reader.LookForTitle(*authorsOf);
    }
    bool drawing = titleAt && *titleAt >= 0;
    bool titleNext = false; // the draw's: the line before was a marker
    TitleRuns runs(reader);
    int titles = 0; // titles passed
    // The lookup's: the topic the records read now stand in.
    const bool topicsWanted = lookup != Lookup::Off;
    std::string topic;
    for (;;) {
        if (!drawing && lookup == Lookup::Off) {
            break;
        }
        if (!titleNext && (lookup == Lookup::Off || lookup == Lookup::Marker)) {
            if (drawing) {
                // The records the lookup passes over, their titles counted
                // at once.
                titles += static_cast<int>(runs.PassRecords(static_cast<std::size_t>(*titleAt - titles) + 1));
                if (titles > *titleAt) {
                    found.drawnTitle.emplace(runs.Kept());
                    drawing = false;
                    continue;
                }
            } else {
                // The lookup alone, as LookUpAuthors reads.
                reader.PassRecordMarkersWithOtherTitles();
            }
            const MarkerReader::Marker marker = reader.NextMarker();
            if (marker == MarkerReader::Marker::None) {
                break;
            }
            if (marker == MarkerReader::Marker::Record) {
                titleNext = drawing;
                lookup = lookup == Lookup::Marker ? Lookup::Title : lookup;
            } else if (topicsWanted) {
                // The topic's name line, read as any line between records:
                // a name "++" is a record marker to both readings.
                const std::string_view name = reader.NextLine();
                topic.assign(name);
                const bool isMarker = name == kRecordMarker;
                titleNext = drawing && isMarker;
                if (isMarker && lookup == Lookup::Marker)
                    lookup = Lookup::Title;
            }
            continue;
        }
        if (!titleNext && lookup == Lookup::Title) {
            // Only the lookup wants this line: most titles differ from the
            // one sought in their first byte.
            lookup = reader.NextLineIs(*authorsOf) ? Lookup::Surname : Lookup::Marker;
            continue;
        }
        // Past the end of the file the lines are empty, and every state
        // comes back to waiting for a marker.
        const std::string_view line = reader.NextLine();
        const bool isMarker = line == kRecordMarker;
        if (titleNext && runs.StartsNewTitle(line) && titles++ == *titleAt) {
            found.drawnTitle.emplace(line);
            drawing = false;
        }
        titleNext = drawing && isMarker;
        switch (lookup) {
        case Lookup::Off:
            break;
        case Lookup::Marker:
            lookup = isMarker ? Lookup::Title : Lookup::Marker;
            break;
        case Lookup::Title:
            lookup = line == *authorsOf ? Lookup::Surname : Lookup::Marker;
            break;
        case Lookup::Surname:
            authors.surnames.emplace_back(line);
            found.topics.push_back(topic);
            lookup = Lookup::FirstName;
            break;
        case Lookup::FirstName:
            authors.firstNames.emplace_back(line);
            lookup = Lookup::Marker;
            break;
        }
    }
    if (authorsOf && (authorsOf->empty() || !authors.surnames.empty())) {
        found.authors = std::move(authors);
    }
    return found;
}

} // namespace verzant
