// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

namespace verzant {

// True when the file holds a record whose title is not among the given
// titles, i.e. a draw from it can still find a work not drawn yet.
bool ContainsTitleOutside(const std::filesystem::path& file,
                          const std::unordered_set<std::string>& titles);

} // namespace verzant
