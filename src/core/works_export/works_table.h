// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The works database as a table, one row a record, for a spreadsheet and for
// the import that reads the table back:
//
//   Okruh | Název | Příjmení | Jméno | Žánr | Skupina | Rok
//
// Topics and records in the file's order; a work by several authors is as
// many rows of one title, one after another. The genre is "próza", "poezie"
// or "drama", the group 1 to 4, the year a whole number (negative before
// Christ); each row of a work carries the work's facts, empty where the
// database has none.

#include "catalogue/work_facts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace verzant::works_export {

inline constexpr std::array<std::string_view, 7> kHeader{"Okruh",  "Název",   "Příjmení", "Jméno",
                                                         "Žánr",   "Skupina", "Rok"};

struct WorkRow {
    QString topic;
    QString title;
    QString surname;
    QString firstName;
    catalogue::WorkFacts facts;
    bool operator==(const WorkRow&) const = default;
};

// The records of the database bytes (code page 1250 or UTF-8, the lines as
// the program reads them), records cut short by a marker line or the end of
// the file left out as the program leaves them. With `topics`, only the
// records of the topics so named.
std::vector<WorkRow> ReadWorkRows(std::string_view database, const QStringList& topics = {});

// The cells of a row as text, in the header's order: facts as the
// spreadsheet shows them, empty where there are none.
std::array<QString, 7> CellsOf(const WorkRow& row);

} // namespace verzant::works_export
