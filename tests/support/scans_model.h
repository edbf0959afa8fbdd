// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A plain model of the line rules and of every database scan, line by line
// over the whole file, and a check of the real scans against it. Shared by the
// scans' tests and their fuzz target.

#include "database/remaining_titles.h"
#include "database/test_subset.h"
#include "database/title_draw.h"
#include "database/works_scans.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace verzant::model {

using Lines = std::vector<std::string>;

// LF or CR LF ends a line; any other CR is dropped; Ctrl+Z ends the file;
// a UTF-8 byte-order mark before everything else is no part of the first
// line; bytes after the last LF form a last line, and there is no empty line
// after a final LF.
inline Lines SplitLines(std::string_view bytes)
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

// Every scan below looks only at marker lines and the lines after them: any
// other line, the works' facts lines ("#žánr: …") among them, is passed over
// and, in the subset, copied along.

// Reading past the end gives empty lines.
inline std::string LineAt(const Lines& lines, std::size_t i)
{
    return i < lines.size() ? lines[i] : std::string();
}

inline std::vector<std::string> Topics(const Lines& lines)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == kTopicHeader)
            names.push_back(LineAt(lines, ++i));
    }
    return names;
}

inline std::vector<int> CountsPerTopic(const Lines& lines, int topicCount)
{
    std::vector<int> counts(static_cast<std::size_t>(topicCount), 0);
    int topic = 0;
    for (const std::string& line : lines) {
        if (line == kTopicHeader)
            ++topic;
        else if (line == kRecordMarker && topic >= 1 && topic <= topicCount)
            ++counts[static_cast<std::size_t>(topic - 1)];
    }
    return counts;
}

inline int CountWorks(const Lines& lines)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line == kRecordMarker ? 1 : 0;
    return count;
}

inline bool Contains(const Lines& lines, std::string_view wanted)
{
    for (const std::string& line : lines)
        if (line == wanted)
            return true;
    return false;
}

inline std::optional<WorkRecord> WorkAt(const Lines& lines, int k)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == kRecordMarker && k-- == 0)
            return WorkRecord{LineAt(lines, i + 1), LineAt(lines, i + 2), LineAt(lines, i + 3)};
    }
    return std::nullopt;
}

// Word for word the lookup's own rule: a candidate title after each marker,
// compared after every line; nothing when no candidate matched.
inline std::optional<AuthorList> Authors(const Lines& lines, const std::string& title)
{
    AuthorList authors;
    if (title.empty())
        return authors;
    std::string candidate;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i++];
        if (line == kRecordMarker)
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

// Title k of the draw: every marker line opens a record, the line after it
// being its title, and records in a row with one title are one title.
inline std::optional<std::string> TitleAt(const Lines& lines, int k)
{
    bool anyTitle = false;
    std::string previous;
    int index = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != kRecordMarker)
            continue;
        const std::string title = LineAt(lines, i + 1);
        if (anyTitle && title == previous)
            continue;
        anyTitle = true;
        previous = title;
        if (index++ == k)
            return title;
    }
    return std::nullopt;
}

// The titles of the draw in file order, title k being TitleAt(lines, k).
inline std::vector<std::string> Titles(const Lines& lines)
{
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != kRecordMarker)
            continue;
        std::string title = LineAt(lines, i + 1);
        if (titles.empty() || title != titles.back())
            titles.push_back(std::move(title));
    }
    return titles;
}

// Whether some record's title is not among `titles`.
inline bool TitleOutside(const Lines& lines, const std::unordered_set<std::string>& titles)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == kRecordMarker && !titles.contains(LineAt(lines, i + 1)))
            return true;
    return false;
}

// The lines of the selected topics, without their headers and names, each
// with CR LF; the byte-order mark kept when any line follows it.
inline std::string Subset(std::string_view bytes, const std::vector<bool>& selected)
{
    const Lines lines = SplitLines(bytes);
    std::string subset = !lines.empty() && bytes.substr(0, bytes.find('\x1A')).starts_with("\xEF\xBB\xBF")
                             ? "\xEF\xBB\xBF"
                             : "";
    std::size_t topic = 0;
    bool copying = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == kTopicHeader) {
            if (++topic > selected.size())
                break;
            copying = selected[topic - 1];
            ++i; // the name
        } else if (copying) {
            subset += lines[i] + "\r\n";
        }
    }
    return subset;
}

inline std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first scan whose answer for the file holding `bytes` differs from the
// model's, or nothing when all agree.
inline std::string FirstDifference(const std::filesystem::path& file, std::string_view bytes)
{
    const Lines lines = SplitLines(bytes);
    const std::vector<std::string> topics = Topics(lines);
    const int topicCount = static_cast<int>(topics.size());
    const int works = model::CountWorks(lines);
    if (ScanTopics(file) != topics)
        return "ScanTopics";
    if (verzant::CountWorksPerTopic(file, topicCount) != CountsPerTopic(lines, topicCount))
        return "CountWorksPerTopic";
    if (verzant::CountWorks(file) != works)
        return "CountWorks";
    if (ContainsRecordMarker(file) != Contains(lines, kRecordMarker))
        return "ContainsRecordMarker";
    if (ContainsTopicHeader(file) != Contains(lines, kTopicHeader))
        return "ContainsTopicHeader";
    // Every other topic, every topic, and all but the last.
    std::vector<bool> everyOther(topics.size());
    for (std::size_t i = 0; i < everyOther.size(); i += 2)
        everyOther[i] = true;
    const std::vector<bool> all(topics.size(), true);
    const std::vector<bool> allButLast(topics.empty() ? 0 : topics.size() - 1, true);
    const auto subset = file.parent_path() / "aktualni.ini";
    for (const auto& selected : {everyOther, all, allButLast}) {
        WriteTestSubset(file, subset, selected);
        if (ReadWhole(subset) != Subset(bytes, selected))
            return "WriteTestSubset of " + std::to_string(selected.size()) + " topics";
    }
    const DatabaseOverview overview = ScanOverview(file);
    if (overview.topicNames != topics || overview.worksPerTopic != CountsPerTopic(lines, topicCount) ||
        overview.hasRecordMarker != Contains(lines, kRecordMarker) ||
        overview.hasTopicHeader != Contains(lines, kTopicHeader))
        return "ScanOverview";
    for (const int k : {0, works / 2, works - 1, works}) {
        const auto work = FindWorkAt(file, k);
        if (work != WorkAt(lines, k))
            return "FindWorkAt " + std::to_string(k);
        if (ReadWorkAt(file, k) != work.value_or(WorkRecord{}))
            return "ReadWorkAt " + std::to_string(k);
        if (work && LookUpAuthors(file, work->title) != Authors(lines, work->title))
            return "LookUpAuthors " + work->title;
    }
    // The answer's one pass: the lookup of a title with the draw of title k,
    // each alone and both at once.
    std::vector<std::string> sought = {"++", "-*-"};
    for (const int k : {0, 1, works / 2, works - 1})
        if (const auto work = WorkAt(lines, k))
            sought.push_back(work->title);
    for (const int k : {-1, 0, 1, works / 2, works - 1, works}) {
        if (FindTitleAt(file, k) != TitleAt(lines, k))
            return "FindTitleAt " + std::to_string(k);
        for (const std::string& title : sought) {
            const AnswerReading both = ReadForAnswer(file, title, k);
            if (both.authors != Authors(lines, title) || both.drawnTitle != TitleAt(lines, k))
                return "ReadForAnswer " + title + ", " + std::to_string(k);
        }
    }
    for (const std::string& title : sought)
        if (ReadForAnswer(file, title, std::nullopt).authors != Authors(lines, title))
            return "ReadForAnswer " + title;
    const std::vector<std::string> titles = Titles(lines);
    if (CountTitles(file) != static_cast<int>(titles.size()))
        return "CountTitles";
    // Every title drawn, none, and every one but the first or the last: the
    // last record's title stands for the search through the whole file.
    const std::unordered_set<std::string> everyTitle(titles.begin(), titles.end());
    std::vector<std::unordered_set<std::string>> drawnSets = {everyTitle, {}};
    if (!titles.empty()) {
        for (const std::string& left : {titles.front(), titles.back()}) {
            drawnSets.push_back(everyTitle);
            drawnSets.back().erase(left);
        }
    }
    for (const auto& drawn : drawnSets)
        if (ContainsTitleOutside(file, drawn) != TitleOutside(lines, drawn))
            return "ContainsTitleOutside of " + std::to_string(drawn.size()) + " of " +
                   std::to_string(everyTitle.size()) + " titles";
    return {};
}

} // namespace verzant::model
