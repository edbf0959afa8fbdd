// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/scan/scan_level.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace verzant::bench {

inline const char* BlockScanName(ScanLevel level)
{
    return ScanLevelName(level);
}

// VERZANT_BLOCK_SCAN=avx512|avx2|sse2 makes the readers use that block scan
// instead of the fastest one, to measure what a processor without the newer
// instructions gets ("basic" is sse2's older name). False for a name unknown
// or not usable here.
inline bool UseBlockScanFromEnvironment()
{
    const char* const wanted = std::getenv("VERZANT_BLOCK_SCAN");
    if (wanted == nullptr || *wanted == '\0') {
        return true;
    }
    const std::string_view name = wanted;
    const auto level = name == "basic" ? std::optional<ScanLevel>(ScanLevel::Sse2) : ScanLevelNamed(name);
    for (const ScanLevel usable : UsableScanLevels()) {
        if (level == usable) {
            UseScanLevel(usable);
            return true;
        }
    }
    std::fprintf(stderr, "VERZANT_BLOCK_SCAN=%s: not a block scan this processor can use\n", wanted);
    return false;
}

} // namespace verzant::bench
