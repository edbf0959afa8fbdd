// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The works database, or chosen topics of it, written as a spreadsheet of
// the table of works_table.h, for editing and importing again:
//  - .csv in the program's Czech CSV (csv/csv_files.h): UTF-8 with a
//    byte-order mark, ';' between fields, texts that look like formulas
//    guarded by an apostrophe;
//  - .xlsx through libxlsxwriter;
//  - .ods, an OpenDocument spreadsheet: no packaged library writes one, so
//    its two small XML files are written here and zipped with libzip.
// Texts are text cells and the group and the year number cells, so that a
// title such as "=Nic" or "-ismy" stays a title. The file is replaced whole
// or left as it was.

#include <QStringList>

#include <filesystem>
#include <optional>
#include <string_view>

namespace verzant::works_export {

enum class SheetFormat { Csv, Xlsx, Ods };

// By the file's extension, in any case; nothing for another one.
std::optional<SheetFormat> FormatOfFile(const std::filesystem::path& file);

// Writes the rows of ReadWorkRows(database, topics). Returns how many rows
// were written. Throws FileError naming the file and the reason.
int ExportWorks(std::string_view database, const QStringList& topics, const std::filesystem::path& file,
                SheetFormat format);

} // namespace verzant::works_export
