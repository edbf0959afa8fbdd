// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/title_topics.h"

#include "database/scan/marker_reader.h"
#include "text/text_encoding.h"

#include <string>
#include <unordered_map>

namespace verzant {

QHash<QString, QString> TitlesInOneTopic(const std::filesystem::path& database)
{
    MarkerReader reader(database);
    const TextEncoding encoding = reader.Encoding();
    // Topic numbers from 1; 0 before the first header, -1 for several.
    std::unordered_map<std::string, int> topicOfTitle;
    std::vector<std::string> names;
    for (;;) {
        const MarkerReader::Marker marker = reader.NextMarker();
        if (marker == MarkerReader::Marker::None)
            break;
        if (marker == MarkerReader::Marker::Topic) {
            names.emplace_back(reader.NextLine());
            continue;
        }
        const int topic = static_cast<int>(names.size());
        const auto [entry, added] = topicOfTitle.try_emplace(std::string(reader.NextLine()), topic);
        if (!added && entry->second != topic)
            entry->second = -1;
    }
    QHash<QString, QString> titles;
    for (const auto& [title, topic] : topicOfTitle)
        if (topic > 0)
            titles.insert(DecodeText(title, encoding), DecodeText(names[static_cast<std::size_t>(topic - 1)], encoding));
    return titles;
}

} // namespace verzant
