// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/line_reader.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace verzant::bench {

inline const char* BlockScanName(LineReader::BlockScan scan)
{
    using Scan = LineReader::BlockScan;
    return scan == Scan::Avx512 ? "avx512" : scan == Scan::Avx2 ? "avx2" : "sse2";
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
    using Scan = LineReader::BlockScan;
    const std::string_view name = wanted;
    const Scan scan = name == "avx512" ? Scan::Avx512 : name == "avx2" ? Scan::Avx2 : Scan::Basic;
    for (const Scan usable : LineReader::UsableBlockScans()) {
        if (usable == scan && (scan != Scan::Basic || name == "sse2" || name == "basic")) {
            LineReader::UseBlockScan(scan);
            return true;
        }
    }
    std::fprintf(stderr, "VERZANT_BLOCK_SCAN=%s: not a block scan this processor can use\n", wanted);
    return false;
}

} // namespace verzant::bench
