// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace verzant::catalogue {

// What the school-leaving exam asks of each work besides its author: its
// form and one of the four period groups of the exam's rules.
enum class Genre { Prose, Poetry, Drama };

enum class PeriodGroup {
    UpToEighteenthCentury = 1, // world and Czech literature to the end of the 18th century
    NineteenthCentury = 2,     // world and Czech literature of the 19th century
    WorldModern = 3,           // world literature of the 20th and 21st century
    CzechModern = 4,           // Czech literature of the 20th and 21st century
};

struct WorkFacts {
    std::optional<Genre> genre;
    std::optional<PeriodGroup> group;
    std::optional<int> year; // negative before Christ

    bool operator==(const WorkFacts&) const = default;
};

// A facts line stands between records and belongs to the record before it:
//   #žánr: poezie; skupina: 2; rok: 1853
//   #části: Polednice, Vodník
// The record grammar ignores every line there, and no marker starts with
// '#', so older programs read such a file exactly as before. A '#' line
// without any "key:" is a note and carries nothing.
inline constexpr char kFactsLineStart = '#';

inline bool IsFactsLine(std::string_view line)
{
    return !line.empty() && line.front() == kFactsLineStart;
}

struct ParsedFacts {
    WorkFacts facts;
    // "části": the titles of the poems, stories or ballads a collection is
    // made of, as a school's list may name them instead of the whole work.
    std::vector<QString> parts;
    std::vector<QString> errors;   // Czech, for the teacher
    std::vector<QString> warnings; // Czech, for the teacher
};

// The line as text (already decoded), starting with '#'.
ParsedFacts ParseFactsLine(const QString& line);

// The line ParseFactsLine reads back as `facts` and `parts`; empty when both are.
QString FactsLine(const WorkFacts& facts, const std::vector<QString>& parts = {});

QString GenreName(Genre genre);        // "próza", "poezie", "drama"
QString GroupName(PeriodGroup group);  // the group as the exam's rules name it

// Whether a work of that year belongs to the group; the 18th century ends
// with 1800.
bool YearFitsGroup(int year, PeriodGroup group);

// The groups a topic's works may belong to, told by the period its name
// gives ("Baroko", "Česká literatura 1945–1989", "Realismus ... ve světě");
// empty when the name tells no period (then any group fits).
std::vector<PeriodGroup> GroupsOfTopic(const QString& topicName);

} // namespace verzant::catalogue
