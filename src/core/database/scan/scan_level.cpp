// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/scan/scan_level.h"

namespace verzant {

namespace {

// Keeps the level in a function-local static, set from the processor's fastest level on first use;
// UseScanLevel writes through the returned reference, so ChosenScanLevel gives the new level from
// then on.
ScanLevel& Chosen()
{
    static ScanLevel chosen = UsableScanLevels().front();
    return chosen;
}

} // namespace

std::vector<ScanLevel> UsableScanLevels()
{
    std::vector<ScanLevel> levels;
#if defined(__x86_64__)
    // The features of VERZANT_TARGET_AVX2 and VERZANT_TARGET_AVX512.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    // Builds on avx2 because the AVX-512 target string names those features too: a processor with
    // avx512f and avx512bw but no bmi2 gets Sse2 alone.
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        levels.push_back(ScanLevel::Avx512);
    }
    if (avx2) {
        levels.push_back(ScanLevel::Avx2);
    }
#endif
    // Added unconditionally and last, so the list is never empty and Chosen can take its front.
    levels.push_back(ScanLevel::Sse2);
    return levels;
}

void UseScanLevel(ScanLevel level)
{
    Chosen() = level;
}

ScanLevel ChosenScanLevel()
{
    return Chosen();
}

const char* ScanLevelName(ScanLevel level)
{
    switch (level) {
    case ScanLevel::Avx512:
        return "avx512";
    case ScanLevel::Avx2:
        return "avx2";
    case ScanLevel::Sse2:
        break;
    }
    return "sse2";
}

std::optional<ScanLevel> ScanLevelNamed(std::string_view name)
{
    // Compares with ScanLevelName's own strings, so the two directions cannot drift apart; the
    // match is exact, and "AVX2" gives nullopt.
    for (const ScanLevel level : {ScanLevel::Avx512, ScanLevel::Avx2, ScanLevel::Sse2}) {
        if (name == ScanLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

} // namespace verzant
