// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_scans.h"

#include "database/scan/marker_reader.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace verzant {

// Each scan goes from marker line to marker line (MarkerReader) and reads
// only the lines that go with a marker: a topic's name, a record's fields.

using Marker = MarkerReader::Marker;

std::vector<std::string> ScanTopics(const std::filesystem::path& database)
{
    std::vector<std::string> names;
    MarkerReader reader(database);
    for (;;) {
        reader.PassRecordMarkers();
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            break;
        }
        if (marker == Marker::Topic) {
            // The line after a header is its name, never a header itself.
            names.emplace_back(reader.NextLine());
        }
    }
    return names;
}

std::vector<int> CountWorksPerTopic(const std::filesystem::path& database, int topicCount)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(topicCount, 0)), 0);
    int topic = 0; // none before the first header
    MarkerReader reader(database);
    const auto inTopic = [&]() -> int* {
        return topic >= 1 && topic <= topicCount ? &counts[static_cast<std::size_t>(topic - 1)] : nullptr;
    };
    for (;;) {
        const std::size_t records = reader.PassRecordMarkers();
        const Marker marker = reader.NextMarker();
        if (int* count = inTopic()) {
            *count += static_cast<int>(records) + (marker == Marker::Record ? 1 : 0);
        }
        if (marker == Marker::None) {
            break;
        }
        topic += marker == Marker::Topic ? 1 : 0;
    }
    return counts;
}

namespace {

bool ContainsMarker(const std::filesystem::path& file, Marker wanted)
{
    MarkerReader reader(file);
    for (;;) {
        if (reader.PassRecordMarkers() > 0 && wanted == Marker::Record) {
            return true;
        }
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            return false;
        }
        if (marker == wanted) {
            return true;
        }
    }
}

} // namespace

bool ContainsRecordMarker(const std::filesystem::path& database)
{
    return ContainsMarker(database, Marker::Record);
}

bool ContainsTopicHeader(const std::filesystem::path& database)
{
    return ContainsMarker(database, Marker::Topic);
}

DatabaseOverview ScanOverview(const std::filesystem::path& database)
{
    DatabaseOverview overview;
    auto& names = overview.topicNames;
    auto& counts = overview.worksPerTopic;
    // The works are counted as CountWorksPerTopic counts them: by every
    // marker line, a name line that is one included.
    std::size_t headers = 0;
    const auto header = [&] {
        ++headers;
        overview.hasTopicHeader = true;
    };
    const auto records = [&](std::size_t count) {
        if (count == 0) {
            return;
        }
        overview.hasRecordMarker = true;
        if (headers > 0) {
            if (counts.size() < headers) {
                counts.resize(headers);
            }
            counts[headers - 1] += static_cast<int>(count);
        }
    };
    MarkerReader reader(database);
    for (;;) {
        records(reader.PassRecordMarkers());
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            break;
        }
        if (marker == Marker::Record) {
            records(1);
            continue;
        }
        header();
        const std::string_view name = reader.NextLine();
        names.emplace_back(name);
        if (name == kTopicHeader) {
            header();
        } else if (name == kRecordMarker) {
            records(1);
        }
    }
    counts.resize(names.size());
    return overview;
}

int CountWorks(const std::filesystem::path& file)
{
    std::size_t count = 0;
    MarkerReader reader(file);
    for (;;) {
        count += reader.PassRecordMarkers();
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            return static_cast<int>(count);
        }
        count += marker == Marker::Record ? 1 : 0;
    }
}

WorkRecord ReadWorkAt(const std::filesystem::path& testFile, int k)
{
    return FindWorkAt(testFile, k).value_or(WorkRecord{});
}

std::optional<WorkRecord> FindWorkAt(const std::filesystem::path& testFile, int k)
{
    if (k < 0) {
        return std::nullopt;
    }
    auto markersLeft = static_cast<std::size_t>(k) + 1;
    MarkerReader reader(testFile);
    while (markersLeft > 0) {
        markersLeft -= reader.PassRecordMarkers(markersLeft);
        if (markersLeft == 0) {
            break;
        }
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            break;
        }
        markersLeft -= marker == Marker::Record ? 1 : 0;
    }
    if (markersLeft > 0) {
        return std::nullopt;
    }
    // The file ending within the record leaves the fields not reached empty.
    WorkRecord record;
    record.title = reader.NextLine();
    record.surname = reader.NextLine();
    record.firstName = reader.NextLine();
    return record;
}

std::optional<AuthorList> LookUpAuthors(const std::filesystem::path& database, std::string_view title)
{
    AuthorList authors;
    if (title.empty()) {
        return authors;
    }
    // The title line goes with its marker, so it is never taken for one, and
    // the two name lines go with a matching title. Past the end they are empty.
    MarkerReader reader(database);
    reader.LookForTitle(title);
    for (;;) {
        reader.PassRecordMarkersWithOtherTitles();
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            break;
        }
        if (marker == Marker::Record && reader.NextLineIs(title)) {
            authors.surnames.emplace_back(reader.NextLine());
            authors.firstNames.emplace_back(reader.NextLine());
        }
    }
    // Every match adds an author, if one with empty names.
    if (authors.surnames.empty()) {
        return std::nullopt;
    }
    return authors;
}

AuthorList ReadEveryAuthor(MarkerReader& reader)
{
    AuthorList authors;
    std::set<std::pair<std::string, std::string>> seen;
    for (;;) {
        const Marker marker = reader.NextMarker();
        if (marker == Marker::None) {
            return authors;
        }
        if (marker != Marker::Record) {
            continue;
        }
        reader.NextLine(); // the title
        std::string surname(reader.NextLine());
        std::string firstName(reader.NextLine());
        if (seen.emplace(surname, firstName).second) {
            authors.surnames.push_back(std::move(surname));
            authors.firstNames.push_back(std::move(firstName));
        }
    }
}

} // namespace verzant
