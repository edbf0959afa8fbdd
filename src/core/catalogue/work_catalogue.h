// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "work_facts.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verzant::catalogue {

// Each title's facts, read from the facts lines of the works database: a
// line belongs to the whole record before it in the same topic (records as
// --check reads them), and a title's
// facts gather from all its records, the first of each kind holding (the
// check reports a second). Titles are the bytes of their lines, as the
// scans compare them; titles without facts are left out. Throws FileError
// when the file cannot be read.
using Catalogue = std::map<std::string, WorkFacts>;

Catalogue ReadCatalogue(const std::filesystem::path& database);

// Each collection's parts ("části"), by its title as above; the first facts
// line naming them holds. Throws FileError.
std::map<std::string, std::vector<QString>> ReadPartsOfWorks(const std::filesystem::path& database);

// Where each facts line of a file stands: lines are their texts as the
// program reads them, records as --check reads them (a marker line cuts a
// record short, and facts under such a record belong to none).
struct FactsLinePlace {
    std::size_t line = 0;              // index of the facts line
    std::optional<std::size_t> record; // index of the marker of the record it belongs to
};

std::vector<FactsLinePlace> PlaceFactsLines(const std::vector<std::string_view>& lines);

} // namespace verzant::catalogue
