// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CSV files for a spreadsheet in a Czech locale: UTF-8 with a byte-order
// mark, ";" between fields, CR LF line ends. Written straight to the disk as
// the rows come, beside each target (its name + ".part"), and put in place
// together: a set of files is either all new or all as it was.
//
// A text field is quoted when it holds ';', '"', a CR or a LF, its quotes
// doubled. A text field that begins with '=', '+', '-', '@', a tab or a CR,
// which a spreadsheet would take for a formula, is written quoted with an
// apostrophe before it ("'=HYPERLINK(…)"): LibreOffice and Excel show it as
// text, apostrophe included.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verzant::csv {

class CsvFileSet;

// One file of a set, being written. Rows are fields, then EndRow.
class CsvWriter {
public:
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // A text field (UTF-8), made safe as above.
    void Text(std::string_view field);
    // A field of the program's own, a number or a date, written as it is.
    void Raw(std::string_view field);
    void EndRow();
    // A whole row of text fields (a header line).
    void TextRow(const std::vector<std::string_view>& fields);

    const std::filesystem::path& target() const { return target_; }

private:
    friend class CsvFileSet;
    explicit CsvWriter(std::filesystem::path target);
    void Separate();
    void Flush();
    void Close();

    std::filesystem::path target_;
    std::filesystem::path partial_;
    int fd_ = -1;
    bool rowStarted_ = false;
    std::string buffer_;
};

// The files written together. Throws verzant::FileError naming the target
// and the first real reason, at Add (a target that is no regular file, a
// folder that cannot be written), at any write, or at Commit; whatever
// fails, no ".part" file is left and every target is as it was.
class CsvFileSet {
public:
    CsvFileSet() = default;
    ~CsvFileSet(); // without Commit, the files written are thrown away
    CsvFileSet(const CsvFileSet&) = delete;
    CsvFileSet& operator=(const CsvFileSet&) = delete;

    CsvWriter& Add(const std::filesystem::path& target);
    // Puts every file in its target's place.
    void Commit();

private:
    void Discard() noexcept;
    std::vector<std::unique_ptr<CsvWriter>> files_;
};

} // namespace verzant::csv
