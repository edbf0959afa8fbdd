// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whose print-out it is: the name in a file name, folded to ASCII.
#include "student/student_name.h"

#include <gtest/gtest.h>

namespace verzant::student {
namespace {

// Checks a student's name in two uses: as a part of a suggested PDF file name, and as a stored
// name that gives way to the system's when it is blank. SetName, NameWasSet and Name share stored
// state, so the calls of the second test depend on their order.
TEST(StudentName, FileNamesCarryTheSurnameInPlainLetters)
{
    // The last word counts, in lower case and without accents or hyphens. A letter with no plain
    // base is dropped, so Þórsson gives orsson.
    const struct {
        const char* name;
        const char* part;
    } cases[] = {
        {"Jana Nováková", "novakova"},   {"  Petr   Dvořák ", "dvorak"}, {"Šárka Čechová-Žďárská", "cechovazdarska"},
        {"jnovakova", "jnovakova"},      {"Ólafur Þórsson", "orsson"},  {"", ""},
        {"Łukasz", "ukasz"},             {"Jiří 2.", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePart(QString::fromUtf8(c.name)), QString::fromUtf8(c.part)) << c.name;
    EXPECT_EQ(SuggestedFileName(QStringLiteral("vysledky"), QStringLiteral("Jana Nováková"), QStringLiteral("2027-01-03")),
              QStringLiteral("vysledky-novakova-2027-01-03.pdf"));
    // Þ folds to nothing, and its hyphen goes with it.
    EXPECT_EQ(SuggestedFileName(QStringLiteral("historie"), QStringLiteral("Þ"), QStringLiteral("2027-01-03")),
              QStringLiteral("historie-2027-01-03.pdf"));
}

TEST(StudentName, ABlankNameGoesBackToTheSystems)
{
    SetName(QStringLiteral("  Jana  Nováková "));
    EXPECT_TRUE(NameWasSet());
    EXPECT_EQ(Name(), QStringLiteral("Jana Nováková"));
    SetName(QStringLiteral(" \t "));
    EXPECT_FALSE(NameWasSet());
    EXPECT_EQ(Name(), SystemFullName());
    EXPECT_FALSE(SystemFullName().isEmpty());
}

} // namespace
} // namespace verzant::student
