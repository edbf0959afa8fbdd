// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_scans.h"

#include "marker_reader.h"

#include <algorithm>
#include <array>

namespace verzant {

// Each scan goes from marker line to marker line (MarkerReader) and reads
// only the lines that go with a marker: a topic's name, a record's fields.

using Marker = MarkerReader::Marker;

std::vector<std::string> ScanTopics(const std::filesystem::path& database)
{
    std::vector<std::string> names;
    MarkerReader reader(database);
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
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
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
        if (marker == Marker::Topic) {
            ++topic;
        } else if (topic >= 1 && topic <= topicCount) {
            ++counts[static_cast<std::size_t>(topic - 1)];
        }
    }
    return counts;
}

namespace {

bool ContainsMarker(const std::filesystem::path& file, Marker wanted)
{
    MarkerReader reader(file);
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
        if (marker == wanted) {
            return true;
        }
    }
    return false;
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
    const auto count = [&](Marker marker) {
        if (marker == Marker::Topic) {
            ++headers;
            overview.hasTopicHeader = true;
        } else {
            overview.hasRecordMarker = true;
            if (headers > 0) {
                if (counts.size() < headers) {
                    counts.resize(headers);
                }
                ++counts[headers - 1];
            }
        }
    };
    MarkerReader reader(database);
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
        count(marker);
        if (marker == Marker::Topic) {
            const std::string_view name = reader.NextLine();
            names.emplace_back(name);
            if (name == kTopicHeader) {
                count(Marker::Topic);
            } else if (name == kRecordMarker) {
                count(Marker::Record);
            }
        }
    }
    counts.resize(names.size());
    return overview;
}

int CountWorks(const std::filesystem::path& file)
{
    int count = 0;
    MarkerReader reader(file);
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
        count += marker == Marker::Record ? 1 : 0;
    }
    return count;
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
    int markersLeft = k + 1;
    MarkerReader reader(testFile);
    for (Marker marker; markersLeft > 0 && (marker = reader.NextMarker()) != Marker::None;) {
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
    for (Marker marker; (marker = reader.NextMarker()) != Marker::None;) {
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

} // namespace verzant
