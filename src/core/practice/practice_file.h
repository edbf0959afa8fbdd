// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file a practice test draws from: one record of each work to practise,
// in the order they are to be asked, with the line rules of the test subset
// file. One record per title, so that its number of records is its number of
// works; the answers are judged against every author in the works database.

#include "database/works_scans.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace verzant::practice {

// The most works a practice test asks about.
inline constexpr std::size_t kPracticeLength = 20;

struct PracticeChoice {
    std::vector<WorkRecord> works;  // the first record of each title chosen, in the order wanted
    std::vector<std::string> gone;  // wanted titles no longer anywhere in the works database
    bool byteOrderMark = false;     // the database starts with a UTF-8 byte-order mark
};

// Picks, from `wanted` (titles in the database's encoding, first wanted
// first), the titles that stand in a selected topic, at most `limit` of them.
// Topic k is topicSelected[k - 1]; with no topic selected (or an empty list)
// every record counts, also one before the first topic header. A title in
// several topics counts when any of its records is in a selected one. Titles
// missing from the whole database are listed in `gone`, also beyond the
// limit. Throws FileError.
PracticeChoice ChoosePracticeWorks(const std::filesystem::path& database, const std::vector<std::string>& wanted,
                                   const std::vector<bool>& topicSelected, std::size_t limit = kPracticeLength);

// Writes the chosen records into the practice file (created anew), each
// line followed by CR LF, after a byte-order mark when the database has one.
// Throws FileError.
void WritePracticeFile(const std::filesystem::path& file, const PracticeChoice& choice);

} // namespace verzant::practice
