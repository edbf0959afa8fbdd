// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The draw runs over the titles of the test file: a work of several records
// comes up as often as a work of one.
#include "database/title_draw.h"
#include "database/works_scans.h"
#include "engine/random_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace verzant {
namespace {

struct ShapeCase {
    const char* name;
    std::string bytes;
};

class OneRecordPerTitleTest : public ::testing::TestWithParam<ShapeCase> {};

// Every title of one record: the same range and the same work for every
// random number as a draw over the records.
TEST_P(OneRecordPerTitleTest, DrawsAsOverTheRecords)
{
    TempFolder folder;
    const auto file = folder.Write("aktualni.ini", GetParam().bytes);
    const int records = CountWorks(file);
    ASSERT_EQ(CountTitles(file), records);
    for (int k = 0; k < records; ++k)
        EXPECT_EQ(FindTitleAt(file, k), FindWorkAt(file, k)->title) << k;
    EXPECT_EQ(FindTitleAt(file, records), std::nullopt);
    EXPECT_EQ(FindTitleAt(file, -1), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OneRecordPerTitleTest,
    ::testing::Values(ShapeCase{"Plain", "++\r\nA\r\nX\r\n\r\n++\r\nB\r\nY\r\nJ\r\n++\r\nC\r\nZ\r\n\r\n"},
                      ShapeCase{"MarkerAsTitle", "++\r\n++\r\nA\r\nX\r\n\r\n++\r\nB\r\n"},
                      ShapeCase{"MarkerOnTheLastLine", "++\r\nA\r\nX\r\n\r\n++"},
                      ShapeCase{"EmptyTitles", "++\r\n\r\nX\r\n\r\n++\r\nA\r\nX\r\n\r\n++\r\n"},
                      ShapeCase{"SameTitleApart", "++\r\nA\r\nX\r\n\r\n++\r\nB\r\nY\r\n\r\n++\r\nA\r\nZ\r\n\r\n"},
                      ShapeCase{"NoRecord", "-*-\r\nOkruh\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TitleDraw, RecordsOfOneTitleInARowAreOneTitle)
{
    TempFolder folder;
    const auto file = folder.Write(
        "aktualni.ini", "++\r\nMaryša\r\nMrštík\r\nAlois\r\n++\r\nMaryša\r\nMrštík\r\nVilém\r\n++\r\nMaryša\r\n"
                        "Mrštíkové\r\n\r\n++\r\nMáj\r\nMácha\r\n\r\n++\r\nPeklo\r\nDante\r\n\r\n++\r\nPeklo\r\n"
                        "Alighieri\r\nDante\r\n");
    EXPECT_EQ(CountTitles(file), 3);
    EXPECT_EQ(FindTitleAt(file, 0), "Maryša");
    EXPECT_EQ(FindTitleAt(file, 1), "Máj");
    EXPECT_EQ(FindTitleAt(file, 2), "Peklo");
    EXPECT_EQ(FindTitleAt(file, 3), std::nullopt);
}

// A title of three records among titles of one record, drawn as the program
// draws (one seed per run, then a draw after another): it comes up as often
// as a title of one record, within the sampling error, for every seed.
class DrawFrequencyTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DrawFrequencyTest, ThreeRecordTitleAsOftenAsAOneRecordTitle)
{
    constexpr int kOneRecordTitles = 9;
    std::string bytes = "-*-\r\nOkruh\r\n";
    for (int title = 1; title <= kOneRecordTitles; ++title) {
        bytes += "++\r\nDílo " + std::to_string(title) + "\r\nAutor\r\n\r\n";
        if (title == 5)
            bytes += "++\r\nTři\r\nPrvní\r\n\r\n++\r\nTři\r\nDruhý\r\n\r\n++\r\nTři\r\nTřetí\r\n\r\n";
    }
    TempFolder folder;
    const auto file = folder.Write("aktualni.ini", bytes);
    const int titles = CountTitles(file);
    ASSERT_EQ(titles, kOneRecordTitles + 1);

    constexpr int kDraws = 4000;
    RandomSource random;
    random.Seed(GetParam());
    std::map<std::string, int> drawn;
    for (int draw = 0; draw < kDraws; ++draw)
        ++drawn[*FindTitleAt(file, random.Next(titles))];

    // Each title's count is binomial (n = 4000, p = 1/10): 400 +- 19; four
    // standard deviations allow for every title of every seed.
    const double expected = static_cast<double>(kDraws) / titles;
    const double allowed = 4 * std::sqrt(expected * (1 - 1.0 / titles));
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(titles));
    for (const auto& [title, count] : drawn)
        EXPECT_NEAR(count, expected, allowed) << title;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawFrequencyTest, ::testing::Values(1u, 20261215u, 0xDEADBEEFu, 4294967295u));

} // namespace
} // namespace verzant
