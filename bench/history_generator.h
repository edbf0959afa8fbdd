// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"

#include <filesystem>

namespace verzant::bench {

// One test of 20 works as a student takes them: a third of the works missed,
// titles drawn from 2,000, Czech names. The same index gives the same test.
history::FinishedTest GeneratedTest(int index);

// Writes a history of `tests` tests (20 answers each), one a day back from
// 2026-12-01, through the program's own store.
void GenerateHistory(const std::filesystem::path& file, int tests);

} // namespace verzant::bench
