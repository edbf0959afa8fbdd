// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace verzant {

// The instruction sets the block search of the works database is built for;
// all give the same answers. The scans use the fastest one the processor
// has; choosing another (one of UsableScanLevels, for every reader from then
// on) is for tests and benchmarks.
enum class ScanLevel { Avx512, Avx2, Sse2 };

std::vector<ScanLevel> UsableScanLevels(); // fastest first
void UseScanLevel(ScanLevel level);
ScanLevel ChosenScanLevel();

// "avx512", "avx2" or "sse2", as VERZANT_BLOCK_SCAN names them.
const char* ScanLevelName(ScanLevel level);
std::optional<ScanLevel> ScanLevelNamed(std::string_view name);

} // namespace verzant

// The one target of each level: every function built for a level names its
// string, and UsableScanLevels asks the processor for exactly these, so the
// check and the instructions used cannot disagree.
#if defined(__x86_64__)
#define VERZANT_TARGET_AVX2 "avx2,bmi,bmi2,popcnt"
#define VERZANT_TARGET_AVX512 "avx512f,avx512bw,avx2,bmi,bmi2,popcnt"
// The SSE2 level where the processor has POPCNT, as nearly every one without
// AVX2 does: without it each count of a mask is a call into the compiler's
// library.
#define VERZANT_TARGET_SSE2_POPCNT "popcnt"
#endif
