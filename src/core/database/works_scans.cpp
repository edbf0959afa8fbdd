#include "works_scans.h"

#include "text/line_reader.h"

#include <algorithm>

namespace verzant {

namespace {

bool ContainsLine(const std::filesystem::path& file, std::string_view wanted)
{
    LineReader reader(file);
    while (!reader.AtEnd()) {
        if (reader.NextLine() == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> ScanTopics(const std::filesystem::path& database)
{
    std::vector<std::string> names;
    LineReader reader(database);
    while (!reader.AtEnd()) {
        if (reader.NextLine() == kTopicHeader) {
            names.push_back(reader.ReadLine());
        }
    }
    return names;
}

std::vector<int> CountWorksPerTopic(const std::filesystem::path& database, int topicCount)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(topicCount, 0)), 0);
    LineReader reader(database);
    int topic = 0; // none before the first header
    while (!reader.AtEnd()) {
        const std::string_view line = reader.NextLine();
        if (line == kTopicHeader) {
            ++topic;
        } else if (line == kRecordMarker && topic >= 1 && topic <= topicCount) {
            ++counts[static_cast<std::size_t>(topic - 1)];
        }
    }
    return counts;
}

bool ContainsRecordMarker(const std::filesystem::path& database)
{
    return ContainsLine(database, kRecordMarker);
}

bool ContainsTopicHeader(const std::filesystem::path& database)
{
    return ContainsLine(database, kTopicHeader);
}

int CountWorks(const std::filesystem::path& file)
{
    int count = 0;
    LineReader reader(file);
    while (!reader.AtEnd()) {
        if (reader.NextLine() == kRecordMarker) {
            ++count;
        }
    }
    return count;
}

WorkRecord ReadWorkAt(const std::filesystem::path& testFile, int k)
{
    WorkRecord record;
    if (k < 0) {
        return record;
    }
    LineReader reader(testFile);
    int markersLeft = k + 1;
    while (markersLeft > 0) {
        if (reader.AtEnd()) {
            return record; // fewer records than asked for
        }
        if (reader.NextLine() == kRecordMarker) {
            --markersLeft;
        }
    }
    record.title = reader.ReadLine();
    record.surname = reader.ReadLine();
    record.firstName = reader.ReadLine();
    return record;
}

AuthorList LookUpAuthors(const std::filesystem::path& database, std::string_view title)
{
    AuthorList authors;
    if (title.empty()) {
        return authors;
    }
    LineReader reader(database);
    while (!reader.AtEnd()) {
        if (reader.NextLine() != kRecordMarker) {
            continue;
        }
        // The title line is consumed with its marker, so it is never taken
        // for a marker itself.
        if (reader.NextLine() == title) {
            authors.surnames.push_back(reader.ReadLine());
            authors.firstNames.push_back(reader.ReadLine());
        }
    }
    return authors;
}

} // namespace verzant
