// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/works_scans.h"

namespace verzant {

// A work stored as several records (co-authors, other accepted name forms)
// is one title of the draw, so that it comes up as often as a work of one
// record. The records of a title stand one after another in the file: a
// record starts a new title unless its title equals the record's before it.
// (`verzant --check` warns when a title's records are apart; each run of them
// then counts as a title of its own.) A file where every title has one record
// has as many titles as records, title k being record k's title. Each call
// reads the file from its first line; memory does not grow with the file.
// Records are counted as ReadWorkAt counts them. Throws FileError.

int CountTitles(const std::filesystem::path& testFile);

// The title of title number k (from 0); nothing when the file holds fewer
// titles (it was cut short since it was counted).
std::optional<std::string> FindTitleAt(const std::filesystem::path& testFile, int k);

class MarkerReader;

// What one answer asks of a file, found in one pass: the authors of a title
// as LookUpAuthors finds them, and title number k as FindTitleAt finds it,
// for when the file is both the works database and the test file. Either
// question may be left out; a pass for a title alone ends at that title.
struct AnswerReading {
    std::optional<AuthorList> authors;
    // The topic of each of those authors' records, the name line after the
    // topic header before it (empty before the first header).
    std::vector<std::string> topics;
    std::optional<std::string> drawnTitle;
};
AnswerReading ReadForAnswer(MarkerReader& reader, std::optional<std::string_view> authorsOf,
                            std::optional<int> titleAt);
AnswerReading ReadForAnswer(const std::filesystem::path& file, std::optional<std::string_view> authorsOf,
                            std::optional<int> titleAt);

} // namespace verzant
