// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The database scans against a plain model of the line rules, with every
// block scan the processor has: any difference aborts.
#include "database/remaining_titles.h"
#include "database/works_scans.h"
#include "fuzz_file.h"
#include "text/line_reader.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// LF or CR LF ends a line; any other CR is dropped; Ctrl+Z ends the file;
// a UTF-8 byte-order mark before everything else is no part of the first
// line; bytes after the last LF form a last line, and there is no empty line
// after a final LF.
Lines ModelLines(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    Lines lines;
    std::string line;
    for (const char c : bytes) {
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!bytes.empty() && bytes.back() != '\n')
        lines.push_back(std::move(line));
    return lines;
}

// Reading past the end gives empty lines.
std::string LineAt(const Lines& lines, std::size_t i)
{
    return i < lines.size() ? lines[i] : std::string();
}

std::vector<std::string> ModelTopics(const Lines& lines)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == verzant::kTopicHeader)
            names.push_back(LineAt(lines, ++i));
    }
    return names;
}

std::vector<int> ModelCountsPerTopic(const Lines& lines, int topicCount)
{
    std::vector<int> counts(static_cast<std::size_t>(topicCount), 0);
    int topic = 0;
    for (const std::string& line : lines) {
        if (line == verzant::kTopicHeader)
            ++topic;
        else if (line == verzant::kRecordMarker && topic >= 1 && topic <= topicCount)
            ++counts[static_cast<std::size_t>(topic - 1)];
    }
    return counts;
}

int ModelCountWorks(const Lines& lines)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line == verzant::kRecordMarker ? 1 : 0;
    return count;
}

bool ModelContains(const Lines& lines, std::string_view wanted)
{
    for (const std::string& line : lines)
        if (line == wanted)
            return true;
    return false;
}

std::optional<verzant::WorkRecord> ModelWorkAt(const Lines& lines, int k)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == verzant::kRecordMarker && k-- == 0)
            return verzant::WorkRecord{LineAt(lines, i + 1), LineAt(lines, i + 2), LineAt(lines, i + 3)};
    }
    return std::nullopt;
}

// Word for word the lookup's own rule: a candidate title after each marker,
// compared after every line; nothing when no candidate matched.
std::optional<verzant::AuthorList> ModelAuthors(const Lines& lines, const std::string& title)
{
    verzant::AuthorList authors;
    if (title.empty())
        return authors;
    std::string candidate;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i++];
        if (line == verzant::kRecordMarker)
            candidate = LineAt(lines, i++);
        if (candidate == title) {
            authors.surnames.push_back(LineAt(lines, i++));
            authors.firstNames.push_back(LineAt(lines, i++));
            candidate.clear();
        }
    }
    if (authors.surnames.empty())
        return std::nullopt;
    return authors;
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = verzant::fuzz::AsText(data, size);
    const auto file = verzant::fuzz::WriteInput("verzant.ini", bytes);
    const Lines lines = ModelLines(bytes);
    const std::vector<std::string> topics = ModelTopics(lines);
    const int works = ModelCountWorks(lines);

    for (const auto scan : verzant::LineReader::UsableBlockScans()) {
        verzant::LineReader::UseBlockScan(scan);
        CHECK(verzant::ScanTopics(file) == topics);
        const int topicCount = static_cast<int>(topics.size());
        CHECK(verzant::CountWorksPerTopic(file, topicCount) == ModelCountsPerTopic(lines, topicCount));
        CHECK(verzant::CountWorks(file) == works);
        CHECK(verzant::ContainsRecordMarker(file) == ModelContains(lines, verzant::kRecordMarker));
        CHECK(verzant::ContainsTopicHeader(file) == ModelContains(lines, verzant::kTopicHeader));
        for (const int k : {0, works / 2, works - 1, works}) {
            const auto work = verzant::FindWorkAt(file, k);
            CHECK(work == ModelWorkAt(lines, k));
            CHECK(verzant::ReadWorkAt(file, k) == work.value_or(verzant::WorkRecord{}));
            if (work)
                CHECK(verzant::LookUpAuthors(file, work->title) == ModelAuthors(lines, work->title));
        }
        // Every title drawn but the last one: some title is left exactly when
        // the last one is not among them.
        if (works > 0) {
            std::unordered_set<std::string> drawn;
            std::string last;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i] == verzant::kRecordMarker)
                    drawn.insert(last = LineAt(lines, i + 1));
            drawn.erase(last);
            CHECK(verzant::ContainsTitleOutside(file, drawn));
            drawn.insert(last);
            CHECK(!verzant::ContainsTitleOutside(file, drawn));
        }
    }
    return 0;
}
