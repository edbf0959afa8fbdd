// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The database scans against a plain model of the line rules, with every
// block scan the processor has, and the plain line reader of the small files
// against the same rules: any difference aborts.
#include "fuzz_file.h"
#include "scans_model.h"
#include "database/scan/scan_level.h"
#include "text/line_reader.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = verzant::fuzz::AsText(data, size);
    const auto file = verzant::fuzz::WriteInput("verzant.ini", bytes);
    for (const auto scan : verzant::UsableScanLevels()) {
        verzant::UseScanLevel(scan);
        const std::string difference = verzant::model::FirstDifference(file, bytes);
        if (!difference.empty())
            std::fprintf(stderr, "block scan %d: %s\n", static_cast<int>(scan), difference.c_str());
        CHECK(difference.empty());
    }
    std::vector<std::string> lines;
    verzant::LineReader reader(file);
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    CHECK(lines == verzant::model::SplitLines(bytes));
    return 0;
}
