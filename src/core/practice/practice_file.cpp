// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_file.h"

#include "text/file_error.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <algorithm>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

namespace verzant::practice {

namespace {

struct Found {
    std::optional<WorkRecord> first;
    bool inSelectedTopic = false;
};

} // namespace

PracticeChoice ChoosePracticeWorks(const std::filesystem::path& database, const std::vector<std::string>& wanted,
                                   const std::vector<bool>& topicSelected, std::size_t limit)
{
    const bool everyTopic = std::none_of(topicSelected.begin(), topicSelected.end(), [](bool on) { return on; });
    std::unordered_map<std::string, Found> found;
    for (const std::string& title : wanted)
        found.emplace(title, Found{});

    PracticeChoice choice;
    LineReader reader(database);
    std::size_t topic = 0; // 0: before the first header
    while (!reader.AtEnd()) {
        const std::string_view line = reader.NextLine();
        if (line == kTopicHeader) {
            ++topic;
            reader.NextLine(); // the topic's name
            continue;
        }
        if (line != kRecordMarker)
            continue;
        WorkRecord record;
        record.title = reader.ReadLine();
        const auto entry = found.find(record.title);
        if (entry == found.end()) {
            continue; // the next lines are scanned as any others, as the other scans do
        }
        record.surname = reader.ReadLine();
        record.firstName = reader.ReadLine();
        Found& work = entry->second;
        if (!work.first)
            work.first = std::move(record);
        const bool selected = topic >= 1 && topic <= topicSelected.size() && topicSelected[topic - 1];
        work.inSelectedTopic = work.inSelectedTopic || everyTopic || selected;
    }
    choice.byteOrderMark = reader.StartsWithByteOrderMark();

    for (const std::string& title : wanted) {
        Found& work = found[title];
        if (!work.first) {
            choice.gone.push_back(title);
        } else if (work.inSelectedTopic && choice.works.size() < limit) {
            choice.works.push_back(*work.first);
            work.inSelectedTopic = false; // a title wanted twice is asked once
        }
    }
    return choice;
}

void WritePracticeFile(const std::filesystem::path& file, const PracticeChoice& choice)
{
    std::string bytes;
    if (choice.byteOrderMark)
        bytes.append(kUtf8ByteOrderMark);
    for (const WorkRecord& work : choice.works)
        for (const std::string_view line : {kRecordMarker, std::string_view(work.title),
                                            std::string_view(work.surname), std::string_view(work.firstName)}) {
            bytes.append(line);
            bytes.append("\r\n");
        }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowFileError(file, "vytvořit");
    try {
        WriteAll(fd, bytes, file);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        ThrowFileError(file, "zavřít");
}

} // namespace verzant::practice
