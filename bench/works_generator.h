// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace verzant::bench {

// What a generated works database holds, for the benchmarks to ask about it.
struct GeneratedDatabase {
    std::uint64_t bytes = 0;
    int records = 0;       // record markers, one per author
    int topics = 0;
    std::string lastTitle; // title of the last record, code page 1250
};

enum class Markers {
    Everywhere, // an ordinary database
    LastLineOnly // every marker spoilt ("+-") but a "++" added as the last line
};

// Writes a synthetic works database of `records` records: topics (`topics` of
// them, or one for every 5000 records, 10 to 200, when 0), works of one to
// three authors, an empty line after each record, Czech titles and names in
// code page 1250, CR LF line ends. The same arguments give the same bytes on
// every machine (own random generator, no std distributions).
GeneratedDatabase GenerateWorksDatabase(const std::filesystem::path& file, int records,
                                        Markers markers = Markers::Everywhere, int topics = 0);

} // namespace verzant::bench
