// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The judging of names a school sets for every student in skola.ini.
#include "school/school_config.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {



// Writes small skola.ini texts into a temporary folder and checks that the flag comes back as
// true, false or no value, so that a school which set nothing can be told from one which switched
// it off.
TEST(SchoolTolerantJudging, ReadsTheFlagOrNothing)
{
    const TempFolder etc;
    struct Row {
        const char* text;
        std::optional<bool> judging;
    };
    // Section and key match in either case and 0x10 counts as true, while a word, an empty value
    // or another section's key gives nothing.
    const Row rows[] = {
        {"[Skola]\nsluzba=verzant\n[Hodnoceni]\ntolerantni=1\n", true},
        {"[hodnoceni]\nTolerantni = 0x10\n", true},
        {"[Hodnoceni]\ntolerantni=0\n", false},
        {"[Skola]\nsluzba=verzant\n", std::nullopt},
        {"[Hodnoceni]\ntolerantni=ano\n", std::nullopt},
        {"[Hodnoceni]\ntolerantni=\n", std::nullopt},
        {"[Jine]\ntolerantni=1\n", std::nullopt},
    };
    for (const Row& row : rows) {
        etc.Write("skola.ini", row.text);
        EXPECT_EQ(verzant::school::ReadTolerantJudging(QString::fromStdString((etc / "skola.ini").string())),
                  row.judging)
            << row.text;
    }
    EXPECT_EQ(verzant::school::ReadTolerantJudging(QString::fromStdString((etc / "neni.ini").string())),
              std::nullopt);
}

} // namespace
