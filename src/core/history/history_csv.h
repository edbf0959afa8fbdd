// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The history as two CSV files for a spreadsheet in a Czech locale (see
// csv/csv_files.h for the form): Czech column names and values, the local
// date (ISO 8601, read as a date by LibreOffice and Excel) and time in
// columns of their own, the percentage as a number with a decimal comma.
// The history file's own tables keep their English names and values for
// scripts.

#include <filesystem>

namespace verzant::history {

class HistoryStore;

struct CsvFiles {
    std::filesystem::path tests;   // "historie-testy.csv", one line a test, oldest first
    std::filesystem::path answers; // "historie-odpovedi.csv", one line a work of a test, with its test's date
};

// Writes both files into the folder (made when missing), streaming the rows
// to the disk; both files are new afterwards, or both as they were. Throws
// FileError naming the file and the first reason.
CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder);

// The same two tables as one XLSX workbook (libxlsxwriter), sheets "Testy"
// and "Odpovědi", every cell of its own type: dates and times a spreadsheet's
// own, numbers as numbers, text as text (never run as a formula). Written
// beside the file and put in its place when whole. Throws FileError.
void ExportHistoryXlsx(HistoryStore& store, const std::filesystem::path& file);

} // namespace verzant::history
