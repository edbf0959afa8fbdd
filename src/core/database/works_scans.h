// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verzant {

// Marker lines of the works database; compared byte for byte, whole line.
inline constexpr std::string_view kTopicHeader = "-*-";
inline constexpr std::string_view kRecordMarker = "++";

// One record: the three lines after a record marker (code page 1250 bytes).
struct WorkRecord {
    std::string title;
    std::string surname;
    std::string firstName;

    bool operator==(const WorkRecord&) const = default;
};

// Every author of one title, in file order; same index in both arrays.
struct AuthorList {
    std::vector<std::string> surnames;
    std::vector<std::string> firstNames;

    bool operator==(const AuthorList&) const = default;
};

// Each scan opens the file, reads it from its first line and closes it.
// Nothing is cached. A file that cannot be opened or read throws FileError.

// Names of the topics in file order (a name line missing at the end is empty).
std::vector<std::string> ScanTopics(const std::filesystem::path& database);

// Records per topic for the first topicCount topics; records before the first
// header and topics beyond topicCount are not counted.
std::vector<int> CountWorksPerTopic(const std::filesystem::path& database, int topicCount);

bool ContainsRecordMarker(const std::filesystem::path& database);
bool ContainsTopicHeader(const std::filesystem::path& database);

// The start-up's questions, answered in one pass: the same answers as
// ScanTopics, CountWorksPerTopic for that many topics, ContainsRecordMarker
// and ContainsTopicHeader.
struct DatabaseOverview {
    std::vector<std::string> topicNames;
    std::vector<int> worksPerTopic;
    bool hasRecordMarker = false;
    bool hasTopicHeader = false;
};
DatabaseOverview ScanOverview(const std::filesystem::path& database);

// Number of record markers in the file.
int CountWorks(const std::filesystem::path& file);

// The record after record marker k + 1 (k from 0). With fewer markers the
// reading stops at the end of the file and the fields are empty.
WorkRecord ReadWorkAt(const std::filesystem::path& testFile, int k);
// As ReadWorkAt, but nothing when the file holds fewer than k + 1 markers
// (it was cut short since it was counted).
std::optional<WorkRecord> FindWorkAt(const std::filesystem::path& testFile, int k);

// Surname and first name of every record whose title equals the given title
// exactly, across the whole file; nothing when no record holds the title (it
// was removed since it was drawn). A record cut off after its title line has
// one author with empty names. An empty title is never matched, and gives an
// empty list rather than nothing: a record without a title is the file's own
// shape, not a change.
std::optional<AuthorList> LookUpAuthors(const std::filesystem::path& database, std::string_view title);

class MarkerReader;

// Surname and first name of every record of the file the reader reads, in
// file order, each pair once: the names that the tolerant judging knows to
// belong to an author.
AuthorList ReadEveryAuthor(MarkerReader& reader);

} // namespace verzant
