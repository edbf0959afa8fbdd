// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "work_facts.h"

#include <filesystem>
#include <map>
#include <string>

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

} // namespace verzant::catalogue
