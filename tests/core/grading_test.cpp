// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/grading.h"
#include "engine/random_source.h"
#include "qt_printing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace verzant {
namespace {

TEST(Grading, GradeBorders)
{
    const std::vector<std::pair<int, int>> goodToGrade = {
        {20, 1}, {18, 1}, {17, 2}, {16, 2}, {15, 3}, {14, 3}, {13, 4}, {12, 4}, {11, 5}, {0, 5}};
    for (const auto& [good, grade] : goodToGrade) {
        EXPECT_EQ(GradeFor(good), grade) << good << " good";
    }
}

struct PercentCase {
    std::string name;
    int good;
    int drawn;
    const char* text;

    friend void PrintTo(const PercentCase& row, std::ostream* out) { *out << row.name; }
};

class PercentTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTextTest, Writes)
{
    const PercentCase& row = GetParam();
    EXPECT_EQ(PercentText(row.good, row.drawn), QString::fromLatin1(row.text));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PercentTextTest,
    ::testing::Values(PercentCase{"NoGoodAnswer", 0, 20, "0 %"},
                      PercentCase{"AllGood", 20, 20, "100.0 %"},
                      PercentCase{"WholeNumber", 17, 20, "85.0 %"},
                      PercentCase{"OneOfTwenty", 1, 20, "5.0 %"},
                      PercentCase{"TwoOfThree", 2, 3, "66.7 %"},
                      PercentCase{"OneOfThree", 1, 3, "33.3 %"},
                      PercentCase{"HalfRoundsUp", 1, 16, "6.3 %"},
                      PercentCase{"HalfRoundsUpAgain", 3, 8, "37.5 %"},
                      PercentCase{"OneOfSeven", 1, 7, "14.3 %"},
                      PercentCase{"BelowHalfRoundsDown", 1, 32, "3.1 %"}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return info.param.name; });

TEST(Grading, TimeLeftText)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {300, "Čas do konce testu: 5 minut 0 sekund."},
        {299, "Čas do konce testu: 4 minuty 59 sekund."},
        {120, "Čas do konce testu: 2 minuty 0 sekund."},
        {61, "Čas do konce testu: 1 minuta 1 sekund."},
        {60, "Čas do konce testu: 1 minuta 0 sekund."},
        {59, "Čas do konce testu: 0 minut 59 sekund."},
        {0, "Čas do konce testu: 0 minut 0 sekund."}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(TimeLeftText(seconds), QString::fromUtf8(text)) << seconds << " s";
    }
}

TEST(Grading, CountLabelText)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "    0 "}, {9, "    9 "}, {10, "   10 "}, {99, "   99 "},
        {100, " 100 "}, {999, " 999 "}, {1000, " 1000 "}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(CountLabelText(count), QString::fromLatin1(text)) << count;
    }
}

TEST(Grading, WorkCountTextFollowsCzechPlural)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "0 děl"}, {1, "1 dílo"}, {2, "2 díla"}, {4, "4 díla"}, {5, "5 děl"}, {22, "22 děl"}, {28, "28 děl"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(WorkCountText(count), QString::fromUtf8(text)) << count;
    }
}

TEST(Grading, TopicGroupHeight)
{
    const std::vector<std::pair<int, int>> cases = {
        {0, 168}, {9, 168}, {10, 300}, {18, 300}, {19, 450}, {27, 450}, {28, 600}};
    for (const auto& [topics, height] : cases) {
        EXPECT_EQ(TopicGroupHeight(topics), height) << topics << " topics";
    }
}

TEST(Grading, TestLengthAndSkips)
{
    EXPECT_EQ(TestLength(7), 7);
    EXPECT_EQ(TestLength(20), 20);
    EXPECT_EQ(TestLength(500), 20);
    EXPECT_FALSE(SkipAllowed(0, 21));
    EXPECT_TRUE(SkipAllowed(0, 22));
    EXPECT_FALSE(SkipAllowed(1, 22));
    EXPECT_TRUE(SkipAllowed(3, 25));
    EXPECT_FALSE(SkipAllowed(4, 25));
}

TEST(RandomSource, FollowsGenerator)
{
    RandomSource random;
    random.Seed(0);
    for (const int expected : {0, 31, 861, 202, 272}) {
        EXPECT_EQ(random.Next(1000), expected);
    }
    random.Seed(12345);
    for (const int expected : {7, 5, 1, 11, 12}) {
        EXPECT_EQ(random.Next(20), expected);
    }
}

TEST(RandomSource, StaysInRange)
{
    RandomSource random;
    random.SeedFromClock();
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-5), 0);
    std::vector<int> hits(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int n = random.Next(7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
        ++hits[static_cast<std::size_t>(n)];
    }
    for (const int count : hits) {
        EXPECT_GT(count, 700); // every value comes up, roughly evenly
    }
}

} // namespace
} // namespace verzant
