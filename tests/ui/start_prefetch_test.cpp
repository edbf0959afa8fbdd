// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up pass made on a second core must answer as a pass made at the
// moment the window asks, for the file the window asks about.
#include "platform/start_prefetch.h"

#include "temp_folder.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kTwoTopics = "-*-\r\nPoezie\r\n\r\n++\r\nMaj\r\nMacha\r\nKarel Hynek\r\n\r\n"
                                        "-*-\r\nDrama\r\n\r\n++\r\nR.U.R.\r\nCapek\r\nKarel\r\n\r\n"
                                        "++\r\nMatka\r\nCapek\r\nKarel\r\n";
constexpr std::string_view kOneTopic = "-*-\r\nProza\r\n\r\n++\r\nBabicka\r\nNemcova\r\nBozena\r\n";

void ExpectSameOverview(const verzant::DatabaseOverview& actual, const std::filesystem::path& file)
{
    const verzant::DatabaseOverview expected = verzant::ScanOverview(file);
    EXPECT_EQ(actual.topicNames, expected.topicNames);
    EXPECT_EQ(actual.worksPerTopic, expected.worksPerTopic);
    EXPECT_EQ(actual.hasRecordMarker, expected.hasRecordMarker);
    EXPECT_EQ(actual.hasTopicHeader, expected.hasTopicHeader);
}

} // namespace

TEST(StartPrefetchTest, AnswersForTheFileAskedAboutEveryTime)
{
    TempFolder folder;
    const auto prefetched = folder.Write("verzant.ini", kTwoTopics);
    const auto other = folder.Write("other.ini", kOneTopic);
    StartPrefetch prefetch(prefetched);

    const verzant::DatabaseOverview first = prefetch.Overview(prefetched);
    EXPECT_EQ(first.worksPerTopic, (std::vector<int>{1, 2}));
    ExpectSameOverview(first, prefetched);
    ExpectSameOverview(prefetch.Overview(other), other);
    // Asked again, after the file changed: a new pass.
    TempFolder::WriteFile(prefetched, kOneTopic);
    ExpectSameOverview(prefetch.Overview(prefetched), prefetched);
}

TEST(StartPrefetchTest, WithoutADatabaseFoundItScansWhenAsked)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", kOneTopic);
    StartPrefetch prefetch(std::nullopt);
    ExpectSameOverview(prefetch.Overview(file), file);
}

TEST(StartPrefetchTest, AFileThatCannotBeReadGivesTheScansError)
{
    TempFolder folder;
    const auto notAFile = folder / "verzant.ini";
    std::filesystem::create_directory(notAFile);
    std::string expected;
    try {
        verzant::ScanOverview(notAFile);
    } catch (const verzant::FileError& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());

    StartPrefetch prefetch(notAFile);
    try {
        prefetch.Overview(notAFile);
        FAIL() << "no error";
    } catch (const verzant::FileError& error) {
        EXPECT_EQ(error.what(), expected);
    }
}
