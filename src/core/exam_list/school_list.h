// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The school's list of works the student picks her own list from: every
// title of the works database with its topic (the list's section), its
// authors and the facts the exam's rules ask for.

#include "catalogue/work_facts.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace verzant::exam_list {

struct SchoolWork {
    QString title;
    QString section;     // the topic it stands in first
    QStringList authors; // "Karel Čapek", each once, in file order
    std::optional<catalogue::Genre> genre;
    std::optional<catalogue::PeriodGroup> group;
    QString partOf; // the whole work's title when this title is only a part of it

    bool FactsKnown() const { return genre && group; }
};

using SchoolList = std::vector<SchoolWork>; // in the database's order, one a title

// Reads every record of the works database once per title, with the facts
// lines of the catalogue; a title that a whole work's "části" name is
// marked as its part. Throws FileError.
SchoolList ReadSchoolList(const std::filesystem::path& database);

// The parts each whole work names ("Kytice" -> "Polednice", "Vodník", ...):
// a title of the list that is a part of another work gets its partOf, so
// that the rules refuse it.
using WorkParts = std::map<QString, QStringList>;
void MarkParts(SchoolList& list, const WorkParts& parts);

// The work of that title, or nothing.
const SchoolWork* FindWork(const SchoolList& list, const QString& title);

} // namespace verzant::exam_list
