// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/school_list.h"

#include "catalogue/work_catalogue.h"
#include "database/scan/marker_reader.h"
#include "text/text_encoding.h"

#include <string>
#include <unordered_map>

namespace verzant::exam_list {

// Builds the school's list in one pass over the works database, then marks the titles that are
// parts of other works. A topic marker sets the section for the records after it; any other marker
// is followed by title, surname and first name. A repeated title adds its author to the existing
// entry, which keeps its first section. Facts are looked up by the title as read, before decoding.
SchoolList ReadSchoolList(const std::filesystem::path& database)
{
    const catalogue::Catalogue facts = catalogue::ReadCatalogue(database);
    MarkerReader reader(database);
    const TextEncoding encoding = reader.Encoding();
    SchoolList list;
    std::unordered_map<std::string, std::size_t> indexOfTitle;
    QString section;
    for (;;) {
        const MarkerReader::Marker marker = reader.NextMarker();
        if (marker == MarkerReader::Marker::None)
            break;
        if (marker == MarkerReader::Marker::Topic) {
            section = DecodeText(reader.NextLine(), encoding);
            continue;
        }
        std::string title(reader.NextLine());
        const QString surname = DecodeText(reader.NextLine(), encoding).trimmed();
        const QString firstName = DecodeText(reader.NextLine(), encoding).trimmed();
        // Checked only after all three lines are read, so the reader stands at the next record
        // when this one is dropped.
        if (title.empty())
            continue;
        // For a new title list.size() is the index its entry is about to get; a known title yields
        // its earlier index.
        auto [entry, added] = indexOfTitle.try_emplace(title, list.size());
        if (added) {
            SchoolWork work;
            work.title = DecodeText(title, encoding);
            work.section = section;
            if (const auto found = facts.find(title); found != facts.end()) {
                work.genre = found->second.genre;
                work.group = found->second.group;
            }
            list.push_back(std::move(work));
        }
        // Trimming removes the joining space when either name is empty.
        const QString author = (firstName + u' ' + surname).trimmed();
        QStringList& authors = list[entry->second].authors;
        if (!author.isEmpty() && !authors.contains(author))
            authors.push_back(author);
    }
    WorkParts parts;
    for (const auto& [whole, names] : catalogue::ReadPartsOfWorks(database))
        parts[DecodeText(whole, encoding)] = QStringList(names.begin(), names.end());
    MarkParts(list, parts);
    return list;
}

// The whole work need not be on the list itself. If several works name the same title, the last
// one in the map's order wins.
void MarkParts(SchoolList& list, const WorkParts& parts)
{
    for (const auto& [whole, names] : parts)
        for (SchoolWork& work : list)
            if (work.title != whole && names.contains(work.title))
                work.partOf = whole;
}

// The pointer refers into the list and is good only until the list changes.
const SchoolWork* FindWork(const SchoolList& list, const QString& title)
{
    for (const SchoolWork& work : list)
        if (work.title == title)
            return &work;
    return nullptr;
}

} // namespace verzant::exam_list
