// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "curated_works.h"

#include "catalogue/work_catalogue.h"
#include "database/works_scans.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <QSet>
#include <map>
#include <string>

namespace verzant::school_list {

// Reads works databases into one list of works and indexes them by title, by title without
// diacritics and by the titles of their parts. Read appends the works of one file, merging records
// of the same title into one work with several authors, and skips titles an earlier file supplied.
// Index runs once after the last file, because the maps hold positions in that list. Lookups take
// keys, not titles, so callers must build them with the same key functions.
QString TitleKey(const QString& title)
{
    QString key;
    key.reserve(title.size());
    for (const QChar c : title) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}

QString FoldedTitleKey(const QString& title)
{
    // Decomposed, the diacritics are marks of their own, which the key drops.
    return TitleKey(title.normalized(QString::NormalizationForm_D));
}

CuratedWorks::CuratedWorks(const std::filesystem::path& database) : CuratedWorks(std::vector{database}) {}

CuratedWorks::CuratedWorks(const std::vector<std::filesystem::path>& databases)
{
    for (const auto& database : databases)
        Read(database);
    Index();
}

void CuratedWorks::Read(const std::filesystem::path& database)
{
    // Only works from earlier files block a title. Repeats within this file must still pass, since
    // they add authors.
    const std::size_t known = works_.size();
    std::vector<std::string> lines;
    LineReader reader(database);
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    const TextEncoding encoding = DetectFileEncoding(database);
    const catalogue::Catalogue facts = catalogue::ReadCatalogue(database);
    const auto parts = catalogue::ReadPartsOfWorks(database);
    const auto isMarker = [](std::string_view line) { return line == kTopicHeader || line == kRecordMarker; };
    // Keyed by the undecoded bytes, as the facts and parts maps are, so one string serves all
    // three lookups.
    std::map<std::string, int> workOfTitle;
    QSet<QString> earlier;
    for (std::size_t i = 0; i < known; ++i)
        earlier.insert(works_[i].title);
    QString topic;
    // Records as the catalogue and --check read them: a marker line cuts a
    // record short, and such a record counts for nothing.
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i] == kTopicHeader) {
            // A header followed directly by a marker has no name: the topic becomes empty and only
            // the header is consumed, so the marker is read next.
            const bool named = i + 1 < lines.size() && !isMarker(lines[i + 1]);
            topic = named ? DecodeText(lines[i + 1], encoding) : QString();
            i += named ? 2 : 1;
        } else if (lines[i] == kRecordMarker) {
            // Counts the lines up to the next marker, at most three: title, surname, first name.
            // With a marker after the surname the count is 2, and the step of 3 lands on that
            // marker.
            std::size_t fields = 0;
            while (fields < 3 && i + 1 + fields < lines.size() && !isMarker(lines[i + 1 + fields]))
                ++fields;
            if (fields == 3 && !lines[i + 1].empty() && !earlier.contains(DecodeText(lines[i + 1], encoding))) {
                const std::string& title = lines[i + 1];
                // The first record of a title creates the work and fixes its topic and facts;
                // later ones find its position and only add their author.
                auto [place, added] = workOfTitle.try_emplace(title, static_cast<int>(works_.size()));
                if (added) {
                    CuratedWork work;
                    work.title = DecodeText(title, encoding);
                    work.topic = topic;
                    if (const auto found = facts.find(title); found != facts.end())
                        work.facts = found->second;
                    if (const auto found = parts.find(title); found != parts.end())
                        work.parts = found->second;
                    works_.push_back(std::move(work));
                }
                works_[static_cast<std::size_t>(place->second)].authors.push_back(
                    Author{DecodeText(lines[i + 2], encoding), DecodeText(lines[i + 3], encoding)});
            }
            i += 1 + fields;
        } else {
            ++i;
        }
    }
}

void CuratedWorks::Index()
{
    // Must run only once: a second run would append each position again.
    for (std::size_t i = 0; i < works_.size(); ++i) {
        const int index = static_cast<int>(i);
        byKey_[TitleKey(works_[i].title)].push_back(index);
        byFoldedKey_[FoldedTitleKey(works_[i].title)].push_back(index);
        for (const QString& part : works_[i].parts)
            partsByKey_[TitleKey(part)].push_back(Part{index, part});
    }
}

// An unknown key gives an empty vector, here and in the two lookups below.
std::vector<int> CuratedWorks::WithKey(const QString& key) const
{
    return byKey_.value(key);
}

std::vector<int> CuratedWorks::WithFoldedKey(const QString& key) const
{
    return byFoldedKey_.value(key);
}

std::vector<CuratedWorks::Part> CuratedWorks::PartsWithKey(const QString& key) const
{
    return partsByKey_.value(key);
}

} // namespace verzant::school_list
