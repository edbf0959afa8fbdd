// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_scans.h"

#include "text/line_reader.h"

#include <algorithm>
#include <array>

namespace verzant {

// Each scan is a small state machine over the lines, so that the reader can
// run through the file in one tight loop.

std::vector<std::string> ScanTopics(const std::filesystem::path& database)
{
    std::vector<std::string> names;
    bool nameNext = false; // the line after a header is its name, never a header
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        if (nameNext) {
            names.emplace_back(line);
            nameNext = false;
        } else if (line == kTopicHeader) {
            nameNext = true;
        }
        return true;
    });
    if (nameNext) {
        names.emplace_back(); // a header on the last line
    }
    return names;
}

std::vector<int> CountWorksPerTopic(const std::filesystem::path& database, int topicCount)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(topicCount, 0)), 0);
    int topic = 0; // none before the first header
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        if (line == kTopicHeader) {
            ++topic;
        } else if (line == kRecordMarker && topic >= 1 && topic <= topicCount) {
            ++counts[static_cast<std::size_t>(topic - 1)];
        }
        return true;
    });
    return counts;
}

namespace {

bool ContainsLine(const std::filesystem::path& file, std::string_view wanted)
{
    bool found = false;
    LineReader reader(file);
    reader.ForEachLine([&](std::string_view line) {
        found = line == wanted;
        return !found;
    });
    return found;
}

} // namespace

bool ContainsRecordMarker(const std::filesystem::path& database)
{
    return ContainsLine(database, kRecordMarker);
}

bool ContainsTopicHeader(const std::filesystem::path& database)
{
    return ContainsLine(database, kTopicHeader);
}

DatabaseOverview ScanOverview(const std::filesystem::path& database)
{
    DatabaseOverview overview;
    auto& names = overview.topicNames;
    auto& counts = overview.worksPerTopic;
    bool nameNext = false;
    // The works are counted as CountWorksPerTopic counts them: by every
    // header line, a name line that is a header included.
    std::size_t headers = 0;
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        const bool header = line == kTopicHeader;
        if (nameNext) {
            names.emplace_back(line);
            nameNext = false;
        } else if (header) {
            nameNext = true;
        }
        if (header) {
            ++headers;
            overview.hasTopicHeader = true;
        } else if (line == kRecordMarker) {
            overview.hasRecordMarker = true;
            if (headers > 0) {
                if (counts.size() < headers) {
                    counts.resize(headers);
                }
                ++counts[headers - 1];
            }
        }
        return true;
    });
    if (nameNext) {
        names.emplace_back();
    }
    counts.resize(names.size());
    return overview;
}

int CountWorks(const std::filesystem::path& file)
{
    int count = 0;
    LineReader reader(file);
    reader.ForEachLine([&](std::string_view line) {
        count += line == kRecordMarker ? 1 : 0;
        return true;
    });
    return count;
}

WorkRecord ReadWorkAt(const std::filesystem::path& testFile, int k)
{
    return FindWorkAt(testFile, k).value_or(WorkRecord{});
}

std::optional<WorkRecord> FindWorkAt(const std::filesystem::path& testFile, int k)
{
    WorkRecord record;
    if (k < 0) {
        return std::nullopt;
    }
    const std::array<std::string*, 3> fields = {&record.title, &record.surname, &record.firstName};
    int markersLeft = k + 1;
    std::size_t field = 0;
    LineReader reader(testFile);
    reader.ForEachLine([&](std::string_view line) {
        if (markersLeft > 0) {
            markersLeft -= line == kRecordMarker ? 1 : 0;
            return true;
        }
        fields[field++]->assign(line);
        return field < fields.size();
    });
    if (markersLeft > 0) {
        return std::nullopt;
    }
    // The file ending within the record leaves the fields not reached empty.
    return record;
}

std::optional<AuthorList> LookUpAuthors(const std::filesystem::path& database, std::string_view title)
{
    AuthorList authors;
    if (title.empty()) {
        return authors;
    }
    // The title line goes with its marker, so it is never taken for one, and
    // the two name lines go with a matching title.
    enum class Expect { Marker, Title, Surname, FirstName };
    Expect expect = Expect::Marker;
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        switch (expect) {
        case Expect::Marker:
            if (line == kRecordMarker) {
                expect = Expect::Title;
            }
            break;
        case Expect::Title:
            expect = line == title ? Expect::Surname : Expect::Marker;
            break;
        case Expect::Surname:
            authors.surnames.emplace_back(line);
            expect = Expect::FirstName;
            break;
        case Expect::FirstName:
            authors.firstNames.emplace_back(line);
            expect = Expect::Marker;
            break;
        }
        return true;
    });
    // A match at the very end: the lines past the end are empty.
    if (expect == Expect::Surname) {
        authors.surnames.emplace_back();
        expect = Expect::FirstName;
    }
    if (expect == Expect::FirstName) {
        authors.firstNames.emplace_back();
    }
    // Every match adds an author, if one with empty names.
    if (authors.surnames.empty()) {
        return std::nullopt;
    }
    return authors;
}

} // namespace verzant
