// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>
#include <vector>

namespace verzant::school_list {

// The cells of one sheet as texts, row by row (rows may differ in length).
// A number is written as a spreadsheet shows it ("1853", "2,5"), a merged
// area holds its top-left text in every cell, and a text that a CSV export
// escaped with an apostrophe ("'=…", "'-…") is given back without it.
struct SheetTable {
    std::vector<std::vector<QString>> rows;

    QString Cell(std::size_t row, std::size_t column) const;
    std::size_t Width() const;
};

// Reads a list saved by LibreOffice or Excel: .ods and .xlsx (the first sheet
// holding any cell) through liborcus, anything else as CSV (UTF-8 with or
// without a byte-order mark, or code page 1250; ';', ',' or tab between the
// fields, told from the first lines). Throws FileError when the file cannot
// be read, is no spreadsheet, or has a cell beyond row 100,000 or column 100.
SheetTable ReadSheetTable(const std::filesystem::path& file);

// The CSV rule alone, on the bytes of a file; throws std::runtime_error for
// bytes no CSV parser takes and for a table past those limits.
SheetTable ReadCsvTable(std::string_view bytes);

} // namespace verzant::school_list
