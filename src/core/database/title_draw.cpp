// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/title_draw.h"

#include "database/marker_reader.h"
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
    }
    bool drawing = titleAt && *titleAt >= 0;
    bool titleNext = false; // the draw's: the line before was a marker
    int titles = 0;         // titles passed
    bool anyTitle = false;
    // The title of the record before stays in the reader's chunk.
    const auto drawTitle = [&](std::string_view title) {
        if (anyTitle && title == reader.KeptLine()) {
            return;
        }
        anyTitle = true;
        if (titles++ == *titleAt) {
            found.drawnTitle.emplace(title);
            drawing = false;
        } else {
            reader.KeepLine(title);
        }
    };
    for (;;) {
        if (!drawing && lookup == Lookup::Off) {
            break;
        }
        if (!titleNext && (lookup == Lookup::Off || lookup == Lookup::Marker)) {
            const MarkerReader::Marker marker = reader.NextMarker();
            if (marker == MarkerReader::Marker::None) {
                break;
            }
            if (marker == MarkerReader::Marker::Record) {
                titleNext = drawing;
                lookup = lookup == Lookup::Marker ? Lookup::Title : lookup;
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
        if (titleNext) {
            drawTitle(line);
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
