// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/test_subset.h"
#include "database/works_scans.h"
#include "full_disk.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <gtest/gtest.h>

namespace verzant {
namespace {

// Four topics: the second with a blank line, an odd line and a "++ " that is
// no marker; the third empty; the last without a closing header or a final
// line end.
constexpr std::string_view kDatabase =
    "-*-\r\n"
    "Prvni\r\n"
    "++\r\nA\r\nSa\r\nFa\r\n"
    "-*-\n"
    "Druhy\n"
    "\n"
    "++\nB\nSb\nFb\n"
    "poznamka\n"
    "++ \n"
    "-*-\r\n"
    "Prazdny\r\n"
    "-*-\r\n"
    "Ctvrty\r\n"
    "++\r\nD\r\nSd\r\nFd";

constexpr std::string_view kFirstTopic = "++\r\nA\r\nSa\r\nFa\r\n";
constexpr std::string_view kSecondTopic = "\r\n++\r\nB\r\nSb\r\nFb\r\npoznamka\r\n++ \r\n";
constexpr std::string_view kLastTopic = "++\r\nD\r\nSd\r\nFd\r\n";

struct SubsetCase {
    std::string name;
    std::string database;
    std::vector<bool> selected;
    std::string subset;
    int works;

    friend void PrintTo(const SubsetCase& row, std::ostream* out) { *out << row.name; }
};

class TestSubsetTest : public ::testing::TestWithParam<SubsetCase> {};

TEST_P(TestSubsetTest, CopiesSelectedTopics)
{
    const SubsetCase& row = GetParam();
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", row.database);
    const auto subset = folder / "aktualni.ini";

    WriteTestSubset(database, subset, row.selected);

    EXPECT_EQ(folder.Read("aktualni.ini"), row.subset);
    EXPECT_EQ(CountWorks(subset), row.works);
}

std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string joined;
    for (const auto part : parts) {
        joined += part;
    }
    return joined;
}

INSTANTIATE_TEST_SUITE_P(
    Selections, TestSubsetTest,
    ::testing::Values(
        SubsetCase{"FirstOnly", std::string(kDatabase), {true, false, false, false},
                   std::string(kFirstTopic), 1},
        SubsetCase{"SecondWithBlankAndOddLines", std::string(kDatabase),
                   {false, true, false, false}, std::string(kSecondTopic), 1},
        SubsetCase{"LastWithoutClosingHeader", std::string(kDatabase),
                   {false, false, false, true}, std::string(kLastTopic), 1},
        SubsetCase{"EmptyTopic", std::string(kDatabase), {false, false, true, false}, "", 0},
        SubsetCase{"SeveralInDatabaseOrder", std::string(kDatabase), {true, false, true, true},
                   Join({kFirstTopic, kLastTopic}), 2},
        SubsetCase{"SelectionShorterThanTopics", std::string(kDatabase), {false, true},
                   std::string(kSecondTopic), 1},
        SubsetCase{"SelectionLongerThanTopics", std::string(kDatabase),
                   {false, false, false, true, true, true}, std::string(kLastTopic), 1},
        SubsetCase{"LinesBeforeFirstHeaderNeverCopied",
                   "stray\n++\nX\nY\nZ\n-*-\nT1\n++\nA\nSa\nFa\n-*-\nT2\n++\nB\nSb\nFb\n",
                   {false, true}, "++\r\nB\r\nSb\r\nFb\r\n", 1},
        SubsetCase{"FirstTopicAfterStrayLines", "stray\n-*-\nT1\n++\nA\nSa\nFa\n-*-\nT2\n",
                   {true, false}, std::string(kFirstTopic), 1},
        SubsetCase{"DatabaseWithoutTopics", "++\nA\nSa\nFa\n", {true}, "", 0},
        SubsetCase{"ByteOrderMarkKept", "\xEF\xBB\xBF" + std::string(kDatabase), {true, false, false, false},
                   "\xEF\xBB\xBF" + std::string(kFirstTopic), 1},
        SubsetCase{"Utf8LettersCopiedAsTheyAre", "-*-\nT1\n++\nM\xC3\xA1j\nM\xC3\xA1" "cha\nK\n", {true},
                   "++\r\nM\xC3\xA1j\r\nM\xC3\xA1" "cha\r\nK\r\n", 1},
        SubsetCase{"HeaderAsLastLine", "-*-\nT1\n++\nA\nSa\nFa\n-*-", {true, true},
                   std::string(kFirstTopic), 1}),
    [](const ::testing::TestParamInfo<SubsetCase>& info) { return info.param.name; });

// The program reads the subset file in the encoding found in it: the same as
// the database's.
TEST(TestSubset, KeepsTheDatabaseEncoding)
{
    struct Row {
        const char* name;
        std::string database;
        TextEncoding encoding;
    };
    const std::string topics = "-*-\r\nA\r\n++\r\nX\r\nY\r\nZ\r\n-*-\r\nB\r\n++\r\n";
    const Row rows[] = {
        {"Cp1250WithIsolatedC4", topics + "\xC4" "ber\r\n\xC8" "apek\r\nK\r\n", TextEncoding::Cp1250},
        {"Utf8", topics + "\xC3\x9C" "ber\r\n\xC4\x8C" "apek\r\nK\r\n", TextEncoding::Utf8},
        {"Utf8WithMark", "\xEF\xBB\xBF" + topics + "Uber\r\nCapek\r\nK\r\n", TextEncoding::Utf8},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        const auto database = folder.Write("verzant.ini", row.database);
        WriteTestSubset(database, folder / "aktualni.ini", {false, true});
        EXPECT_EQ(DetectFileEncoding(database), row.encoding) << row.name;
        EXPECT_EQ(DetectFileEncoding(folder / "aktualni.ini"), row.encoding) << row.name;
    }
}

TEST(TestSubset, ReplacesEarlierSubset)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", kDatabase);
    folder.Write("aktualni.ini", std::string(100'000, 'z'));

    WriteTestSubset(database, folder / "aktualni.ini", {true, false, false, false});

    EXPECT_EQ(folder.Read("aktualni.ini"), kFirstTopic);
}

TEST(TestSubset, LargeTopicCopiedWhole)
{
    std::string database = "-*-\nKlein\n++\nk\nk\nk\n-*-\nGross\n";
    std::string expected;
    for (int i = 0; i < 30'000; ++i) {
        const std::string record = "++\nDilo " + std::to_string(i) + "\nAutor\nJmeno\n";
        database += record;
        expected += "++\r\nDilo " + std::to_string(i) + "\r\nAutor\r\nJmeno\r\n";
    }
    TempFolder folder;
    WriteTestSubset(folder.Write("verzant.ini", database), folder / "aktualni.ini", {false, true});

    // Not EXPECT_EQ: a failure would try to diff megabytes line by line.
    const std::string copied = folder.Read("aktualni.ini");
    EXPECT_TRUE(copied == expected) << copied.size() << " bytes instead of " << expected.size()
                                    << ", starting: " << copied.substr(0, 40);
}

// The subset written line by line, each line's text followed by CR LF: what
// copying whole runs of lines must give.
std::string LineByLineSubset(const std::filesystem::path& database, const std::vector<bool>& selected)
{
    std::string subset;
    std::size_t topic = 0;
    bool copying = false;
    LineReader reader(database);
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        if (line == "-*-") {
            if (++topic > selected.size()) {
                break;
            }
            copying = selected[topic - 1];
            reader.NextLine(); // the name
        } else if (copying) {
            subset += line + "\r\n";
        }
    }
    return subset;
}

// Mostly CR LF lines, long enough to cross the reader's blocks and its
// buffer, with some LF-only lines, lone CRs in one topic and a line longer
// than a block in another.
std::string MixedTopics(int topics, std::string_view last)
{
    std::string text = "pred prvnim\r\n++\r\nX\r\nY\r\nZ\r\n";
    for (int topic = 0; topic < topics; ++topic) {
        text += "-*-" + std::string(topic % 3 == 0 ? "\n" : "\r\n") + "Okruh " + std::to_string(topic) + "\r\n";
        for (int record = 0; record < 700 + 37 * topic; ++record) {
            const std::string_view end = record % 7 == 0 ? "\n" : topic == 3 && record == 50 ? "\rx\r\n" : "\r\n";
            text += "++" + std::string(end) + "Dilo " + std::to_string(record) + "\r\nAutor\r\nJmeno" + std::string(end);
        }
        if (topic == 5) {
            text += std::string(40'000, 'w') + "\r\n";
        }
    }
    return text + std::string(last);
}

struct CopyCase {
    std::string name;
    std::string database;
    std::vector<bool> selected;

    friend void PrintTo(const CopyCase& row, std::ostream* out) { *out << row.name; }
};

class SubsetCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SubsetCopyTest, SameAsLineByLine)
{
    const CopyCase& row = GetParam();
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", row.database);
    WriteTestSubset(database, folder / "aktualni.ini", row.selected);

    const std::string copied = folder.Read("aktualni.ini");
    const std::string expected = LineByLineSubset(database, row.selected);
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(copied == expected) << copied.size() << " bytes instead of " << expected.size();
}

std::vector<bool> Every(int count, int step, int first = 0)
{
    std::vector<bool> selected(static_cast<std::size_t>(count));
    for (int i = first; i < count; i += step) {
        selected[static_cast<std::size_t>(i)] = true;
    }
    return selected;
}

INSTANTIATE_TEST_SUITE_P(
    Databases, SubsetCopyTest,
    ::testing::Values(CopyCase{"EveryOtherTopic", MixedTopics(12, ""), Every(12, 2)},
                      CopyCase{"AllTopics", MixedTopics(12, ""), Every(12, 1)},
                      CopyCase{"LastTopicWithoutFinalLineEnd", MixedTopics(8, "++\r\nK\r\nS\r\nF"), Every(8, 7)},
                      CopyCase{"LastLineCrOnly", MixedTopics(8, "konec\r"), Every(8, 1, 7)},
                      CopyCase{"CutByCtrlZ", MixedTopics(8, "pred koncem\r\n\x1a++\r\nA\r\n"), Every(8, 3, 1)},
                      CopyCase{"LinesCrOnly", "-*-\nT\n++\rA\rS\r\nF\r\n-*-\nT2\n++\r\nB\r\n", {true, true}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(TestSubset, FileErrors)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", kDatabase);
    EXPECT_THROW(WriteTestSubset(folder / "missing.ini", folder / "aktualni.ini", {true}), FileError);
    EXPECT_THROW(WriteTestSubset(database, folder / "no-folder" / "aktualni.ini", {true}), FileError);
}

TEST(TestSubset, FullDiskIsAnErrorNamingTheFile)
{
    const FullDisk disk;
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    // Larger than what is left on the disk after the database.
    std::string database;
    for (int work = 0; database.size() < 100 * 1024; ++work)
        database += "-*-\r\nOkruh\r\n++\r\nDílo " + std::to_string(work) + "\r\nAutor\r\n\r\n";
    TempFolder::WriteFile(disk.path() / "verzant.ini", database);
    ASSERT_TRUE(disk.Fill());
    try {
        WriteTestSubset(disk.path() / "verzant.ini", disk.path() / "aktualni.ini", std::vector<bool>(100000, true));
        FAIL() << "the subset reported success on a full disk";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("aktualni.ini\" nelze zapsat: na disku není místo."),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace verzant
