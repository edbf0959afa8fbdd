// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The history as two CSV files for a spreadsheet: UTF-8 with a byte-order
// mark, ";" between fields and CR LF line ends, which LibreOffice and Excel in
// a Czech locale open as they are. The first line names the columns as the
// history file's tables do.

#include <filesystem>

namespace verzant::history {

class HistoryStore;

struct CsvFiles {
    std::filesystem::path tests;   // "historie-testy.csv", one line a test, oldest first
    std::filesystem::path answers; // "historie-odpovedi.csv", one line a work of a test
};

// Writes both files into the folder (made when missing), each whole or not
// at all. Throws
// FileError naming the file and the reason.
CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder);

} // namespace verzant::history
