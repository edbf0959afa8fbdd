// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

namespace verzant {

// Writes the lines of the selected topics of the works database into the test
// subset file (created anew), in database order, each followed by CR LF.
// Topic k is topicSelected[k - 1]. A topic's header and name line are not
// written. Lines before the first topic header belong to no topic and are
// never copied. The lines are copied byte for byte, so the subset keeps the
// database's encoding; a UTF-8 byte-order mark is written when the database
// starts with one. Throws FileError.
void WriteTestSubset(const std::filesystem::path& database,
                     const std::filesystem::path& subset,
                     const std::vector<bool>& topicSelected);

} // namespace verzant
