// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/remaining_titles.h"
#include "database/title_draw.h"
#include "database/scan/marker_reader.h"
#include "database/works_scans.h"
#include "scans_model.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "database/scan/scan_level.h"
#include "without_read_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace verzant {

static void PrintTo(const WorkRecord& record, std::ostream* out)
{
    *out << '{' << record.title << " | " << record.surname << " | " << record.firstName << '}';
}

static void PrintTo(const AuthorList& authors, std::ostream* out)
{
    *out << ::testing::PrintToString(authors.surnames) << ' '
         << ::testing::PrintToString(authors.firstNames);
}

namespace {

// Four topics: mixed line ends, blank lines, a work of three authors, a title
// in two topics, an empty topic, an author without a first name and a last
// line without a line end.
constexpr std::string_view kDatabase =
    "-*-\r\n"
    "Romantismus\r\n"
    "\r\n"
    "++\r\n"
    "Maj\r\n"
    "Macha\r\n"
    "Karel Hynek\r\n"
    "++\n"
    "Kytice\n"
    "Erben\n"
    "Karel Jaromir\n"
    "-*-\n"
    "Divadlo\n"
    "++\n"
    "Osvobozene divadlo\n"
    "Voskovec\n"
    "Jiri\n"
    "\n"
    "++\r\n"
    "Osvobozene divadlo\r\n"
    "Werich\r\n"
    "Jan\r\n"
    "++\r\n"
    "Osvobozene divadlo\r\n"
    "Jezek\r\n"
    "Jaroslav\r\n"
    "-*-\r\n"
    "Prazdny okruh\r\n"
    "\r\n"
    "-*-\n"
    "Posledni\n"
    "++\n"
    "Maj\n"
    "Jiny\n"
    "\n"
    "++\n"
    "Konec\n"
    "Autor\n"
    "Jmeno";

class ScansTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path database = folder.Write("verzant.ini", kDatabase);
};

TEST_F(ScansTest, TopicsAndCounts)
{
    EXPECT_EQ(ScanTopics(database),
              (std::vector<std::string>{"Romantismus", "Divadlo", "Prazdny okruh", "Posledni"}));
    EXPECT_EQ(CountWorksPerTopic(database, 4), (std::vector<int>{2, 3, 0, 2}));
    EXPECT_EQ(CountWorksPerTopic(database, 2), (std::vector<int>{2, 3}));
    EXPECT_EQ(CountWorksPerTopic(database, 6), (std::vector<int>{2, 3, 0, 2, 0, 0}));
    EXPECT_EQ(CountWorks(database), 7);
    EXPECT_TRUE(ContainsRecordMarker(database));
    EXPECT_TRUE(ContainsTopicHeader(database));
}

TEST_F(ScansTest, ReadWorkAtCountsMarkersAcrossTopics)
{
    EXPECT_EQ(ReadWorkAt(database, 0), (WorkRecord{"Maj", "Macha", "Karel Hynek"}));
    EXPECT_EQ(ReadWorkAt(database, 2), (WorkRecord{"Osvobozene divadlo", "Voskovec", "Jiri"}));
    EXPECT_EQ(ReadWorkAt(database, 5), (WorkRecord{"Maj", "Jiny", ""}));
    // The first name on the last line, which has no line end, is not lost.
    EXPECT_EQ(ReadWorkAt(database, 6), (WorkRecord{"Konec", "Autor", "Jmeno"}));
    EXPECT_EQ(ReadWorkAt(database, 7), WorkRecord{});
    EXPECT_EQ(ReadWorkAt(database, 1000), WorkRecord{});
}

TEST_F(ScansTest, LookUpAuthorsGathersEveryRecordOfTitle)
{
    const AuthorList three = LookUpAuthors(database, "Osvobozene divadlo").value();
    EXPECT_EQ(three.surnames, (std::vector<std::string>{"Voskovec", "Werich", "Jezek"}));
    EXPECT_EQ(three.firstNames, (std::vector<std::string>{"Jiri", "Jan", "Jaroslav"}));

    // The same title in two topics.
    const AuthorList twoTopics = LookUpAuthors(database, "Maj").value();
    EXPECT_EQ(twoTopics.surnames, (std::vector<std::string>{"Macha", "Jiny"}));
    EXPECT_EQ(twoTopics.firstNames, (std::vector<std::string>{"Karel Hynek", ""}));

    const AuthorList last = LookUpAuthors(database, "Konec").value();
    EXPECT_EQ(last.firstNames, (std::vector<std::string>{"Jmeno"}));
}

TEST_F(ScansTest, LookUpAuthorsComparesTitlesExactly)
{
    for (const std::string_view title : {"maj", "Maj ", " Maj", "Kytic", "Romantismus", "Macha"})
        EXPECT_EQ(LookUpAuthors(database, title), std::nullopt) << '"' << title << '"';
}

// A title no record holds any more is told from a record that holds no
// author lines.
struct LookUpCase {
    const char* name;
    std::string_view bytes;
    std::string_view title;
    std::optional<AuthorList> found;
};

class LookUpAuthorsTest : public ::testing::TestWithParam<LookUpCase> {};

TEST_P(LookUpAuthorsTest, FindsTheRecordOrNothing)
{
    TempFolder folder;
    const LookUpCase& row = GetParam();
    EXPECT_EQ(LookUpAuthors(folder.Write("verzant.ini", row.bytes), row.title), row.found);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LookUpAuthorsTest,
    ::testing::Values(
        LookUpCase{"TwoRecordsOfTheTitle", "++\nT\nS\nF\n++\nU\nX\nY\n++\nT\nR\n\n", "T",
                   AuthorList{{"S", "R"}, {"F", ""}}},
        LookUpCase{"CutOffAfterSurname", "++\nT\nS", "T", AuthorList{{"S"}, {""}}},
        LookUpCase{"CutOffAfterTitle", "++\r\nT\r\n", "T", AuthorList{{""}, {""}}},
        LookUpCase{"EmptyTitle", "++\n\nS\nF\n", "", AuthorList{}},
        LookUpCase{"TitleRemoved", "++\nU\nS\nF\n", "T", std::nullopt},
        LookUpCase{"TitleOnlyAsNames", "++\nU\nT\nT\n", "T", std::nullopt},
        LookUpCase{"EmptiedFile", "", "T", std::nullopt},
        LookUpCase{"CutBeforeTitle", "++\nU\nS\nF\n++\n", "T", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scans, LookUpAuthorsTakesTitleOnlyRightAfterMarker)
{
    TempFolder folder;
    // "Maj" stands as a surname and a first name here, never as a title.
    const auto file = folder.Write("verzant.ini",
                                   "++\nJine dilo\nMaj\nMaj\nMaj\nx\ny\n++\nMaj\nMacha\nKarel\n");
    const AuthorList authors = LookUpAuthors(file, "Maj").value();
    EXPECT_EQ(authors.surnames, (std::vector<std::string>{"Macha"}));
    EXPECT_EQ(authors.firstNames, (std::vector<std::string>{"Karel"}));
}

// Every author once, in file order; a title line that looks like a marker
// is still the title, and a record cut off by the end has empty names.
TEST(Scans, ReadEveryAuthorGivesEachPairOnce)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", "-*-\nA\n++\nT\nS\nF\n\n++\nU\nS\nF\n-*-\nB\n"
                                                  "++\n++\nX\nY\n++\nV\ns\nF\n++\nW");
    MarkerReader reader(file);
    EXPECT_EQ(ReadEveryAuthor(reader), (AuthorList{{"S", "X", "s", ""}, {"F", "Y", "F", ""}}));
}

// Files that hold no marker line: a CR-only file is a single line, and a
// marker with anything around it is no marker.
struct NoMarkersCase {
    const char* name;
    std::string_view bytes;
};

class NoMarkersTest : public ::testing::TestWithParam<NoMarkersCase> {};

TEST_P(NoMarkersTest, FindsNoTopicsAndNoWorks)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", GetParam().bytes);
    EXPECT_FALSE(ContainsRecordMarker(file));
    EXPECT_FALSE(ContainsTopicHeader(file));
    EXPECT_EQ(CountWorks(file), 0);
    EXPECT_TRUE(ScanTopics(file).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoMarkersTest,
    ::testing::Values(NoMarkersCase{"CrOnlyLineEnds", "-*-\rTopic\r++\rTitle\rSurname\rFirst\r"},
                      NoMarkersCase{"MarkersWithBlanks", " -*-\n-*- \nA\n ++\n++ \n+ +\nT\nS\nF\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scans, RecordMarkerAsLastLine)
{
    TempFolder folder;
    for (const std::string_view end : {"++\n", "++"}) {
        const auto file = folder.Write("verzant.ini", "-*-\nA\n++\nT\nS\nF\n" + std::string(end));
        EXPECT_EQ(CountWorks(file), 2) << end;
        EXPECT_EQ(CountWorksPerTopic(file, 1), (std::vector<int>{2})) << end;
        EXPECT_EQ(ReadWorkAt(file, 1), WorkRecord{}) << end;
        // The marker is there: a record, if an empty one.
        EXPECT_EQ(FindWorkAt(file, 1), WorkRecord{}) << end;
        EXPECT_EQ(LookUpAuthors(file, "T"), (AuthorList{{"S"}, {"F"}})) << end;
    }
}

TEST(Scans, RecordCutOffByEndOfFile)
{
    TempFolder folder;
    const auto noFirstName = folder.Write("a.ini", "++\nT\nS");
    EXPECT_EQ(ReadWorkAt(noFirstName, 0), (WorkRecord{"T", "S", ""}));

    const auto titleOnly = folder.Write("b.ini", "++\r\nT\r\n");
    EXPECT_EQ(ReadWorkAt(titleOnly, 0), (WorkRecord{"T", "", ""}));
}

TEST(Scans, HeaderAsLastLineGivesEmptyName)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", "-*-\nA\n++\nT\nS\nF\n-*-\n");
    EXPECT_EQ(ScanTopics(file), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(CountWorksPerTopic(file, 2), (std::vector<int>{1, 0}));
}

TEST(Scans, RecordsBeforeFirstHeaderBelongToNoTopic)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini",
                                   "++\nT0\nS0\nF0\n-*-\nA\n++\nT1\nS1\nF1\n");
    EXPECT_EQ(CountWorksPerTopic(file, 1), (std::vector<int>{1}));
    EXPECT_EQ(CountWorks(file), 2);
    EXPECT_EQ(ReadWorkAt(file, 0), (WorkRecord{"T0", "S0", "F0"}));
    EXPECT_EQ(LookUpAuthors(file, "T0"), (AuthorList{{"S0"}, {"F0"}}));
}

TEST(Scans, DatabaseWithoutTopics)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", "++\r\nT\r\nS\r\n\r\n++\r\nU\r\nV\r\nW\r\n");
    EXPECT_FALSE(ContainsTopicHeader(file));
    EXPECT_TRUE(ScanTopics(file).empty());
    EXPECT_TRUE(CountWorksPerTopic(file, 0).empty());
    EXPECT_EQ(CountWorks(file), 2);
    EXPECT_EQ(ReadWorkAt(file, 1), (WorkRecord{"U", "V", "W"}));
}

TEST(Scans, FindWorkAtTellsAMissingRecordFromAnEmptyOne)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", "-*-\nA\n++\nT\nS\nF\n++\nU\nV\nW\n");
    EXPECT_EQ(FindWorkAt(file, 1), (WorkRecord{"U", "V", "W"}));
    EXPECT_EQ(FindWorkAt(file, 2), std::nullopt);
    EXPECT_EQ(FindWorkAt(folder.Write("prazdny.ini", ""), 0), std::nullopt);
    // As the drawing always did: fields past the end are empty.
    EXPECT_EQ(ReadWorkAt(file, 2), WorkRecord{});
}

TEST(Scans, DatabaseThatCannotBeReadThrows)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "verzant.ini");
    EXPECT_THROW(ScanTopics(folder / "verzant.ini"), FileError);
    EXPECT_THROW(ContainsRecordMarker(folder / "verzant.ini"), FileError);
    EXPECT_THROW(CountTitles(folder / "verzant.ini"), FileError);
    EXPECT_THROW(ContainsTitleOutside(folder / "verzant.ini", {}), FileError);

    const auto file = folder.Write("dalsi.ini", "-*-\nA\n++\nT\nS\nF\n");
    EXPECT_TRUE(PassesWithoutReadAccess(file, [&file] {
        try {
            ScanTopics(file);
            return false;
        } catch (const FileError&) {
            return true;
        }
    }));
}

TEST(Scans, MissingFileThrows)
{
    TempFolder folder;
    const auto missing = folder / "verzant.ini";
    EXPECT_THROW(CountWorks(missing), FileError);
    EXPECT_THROW(LookUpAuthors(missing, "T"), FileError);
    EXPECT_THROW(ReadWorkAt(missing, 0), FileError);
    EXPECT_THROW(CountTitles(missing), FileError);
    EXPECT_THROW(ContainsTitleOutside(missing, {}), FileError);
}

} // namespace
} // namespace verzant

// ---------------------------------------------------------- Titles left to draw

namespace verzant {
namespace {

struct TitlesLeftCase {
    const char* name;
    std::string_view file;
    std::unordered_set<std::string> drawn;
    bool expected;
};

class TitlesLeftTest : public ::testing::TestWithParam<TitlesLeftCase> {};

TEST_P(TitlesLeftTest, FindsATitleNotDrawnYet)
{
    TempFolder folder;
    const auto file = folder.Write("aktualni.ini", GetParam().file);
    EXPECT_EQ(ContainsTitleOutside(file, GetParam().drawn), GetParam().expected);
}

constexpr std::string_view kTwoTitlesThreeRecords = "++\r\nA\r\nX\r\n\r\n++\r\nB\r\nY\r\n\r\n++\r\nA\r\nZ\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TitlesLeftTest,
    ::testing::Values(TitlesLeftCase{"OneLeft", kTwoTitlesThreeRecords, {"A"}, true},
                      TitlesLeftCase{"AllDrawn", kTwoTitlesThreeRecords, {"A", "B"}, false},
                      // A marker on the last line draws an empty title.
                      TitlesLeftCase{"MarkerAsLastLine", "++\r\nA\r\nX\r\n\r\n++", {"A"}, true},
                      TitlesLeftCase{"TitleLinesAreNotMarkers", "++\r\n++ \r\nX\r\n\r\n", {"++ "}, false},
                      // The draw counts a marker in a title's place as a record
                      // too: its title "B" can still be drawn.
                      TitlesLeftCase{"MarkerAsATitle", "++\r\n++\r\nB\r\n", {"++"}, true},
                      TitlesLeftCase{"MarkerAsATitleThenALastMarker", "++\r\n++\r\nB\r\n++", {"++", ""}, true},
                      TitlesLeftCase{"EmptyFile", "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- one start-up pass

struct OverviewCase {
    std::string name;
    std::string database;

    friend void PrintTo(const OverviewCase& row, std::ostream* out) { *out << row.name; }
};

class OverviewTest : public ::testing::TestWithParam<OverviewCase> {};

TEST_P(OverviewTest, AgreesWithSeparateScans)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", GetParam().database);
    const DatabaseOverview overview = ScanOverview(database);
    const auto names = ScanTopics(database);
    EXPECT_EQ(overview.topicNames, names);
    EXPECT_EQ(overview.worksPerTopic, CountWorksPerTopic(database, static_cast<int>(names.size())));
    EXPECT_EQ(overview.hasRecordMarker, ContainsRecordMarker(database));
    EXPECT_EQ(overview.hasTopicHeader, ContainsTopicHeader(database));
}

INSTANTIATE_TEST_SUITE_P(
    Databases, OverviewTest,
    ::testing::Values(OverviewCase{"Usual", std::string(kDatabase)},
                      OverviewCase{"Empty", ""},
                      OverviewCase{"WithoutTopics", "++\nA\nS\nF\n++\nB\nS\nF"},
                      OverviewCase{"OnlyHeaders", "-*-\nA\n-*-\nB\n-*-"},
                      OverviewCase{"RecordsBeforeFirstHeader", "++\nA\nS\nF\n-*-\nT\n++\nB\nS\nF\n"},
                      OverviewCase{"NameIsAHeader", "-*-\n-*-\n++\nA\nS\nF\n-*-\nT\n++\nB\nS\nF\n"},
                      OverviewCase{"NameIsAMarker", "-*-\n++\nA\nS\nF\n-*-\nT\n"},
                      OverviewCase{"MarkerLastLine", "-*-\nT\n++"},
                      OverviewCase{"CrOnlyLines", "-*-\rT\r++\rA\rS\rF\r"}),
    [](const ::testing::TestParamInfo<OverviewCase>& info) { return info.param.name; });

// ------------------------------------------- every block search, against a model

// Runs the check with each block search the processor has.
void AtEveryBlockScan(const std::function<void(const std::string& scan)>& check)
{
    const auto scans = UsableScanLevels();
    for (const auto scan : scans) {
        UseScanLevel(scan);
        check(ScanLevelName(scan));
    }
    UseScanLevel(scans.front());
}

// Filler lines of `size` bytes, ending in CR LF.
std::string FillerOf(std::size_t size)
{
    std::string bytes;
    while (bytes.size() + 20 < size) {
        bytes += "Filler line\r\n";
    }
    bytes.append(size - bytes.size() - 2, 'f');
    return bytes + "\r\n";
}

// Marker lines in every form the line rules allow, and near-markers, each
// placed across the reader's block (32 KiB) and chunk (128 KiB) borders. A
// record of the same title stands before the border, so that the title the
// draw keeps from it is compared after the reader has moved on.
TEST(Scans, MarkersAcrossBlockBordersAgreeWithModel)
{
    const std::vector<std::string> forms = {
        "++\r\n", "++\n", "-*-\r\n", "-*-\n", "+\r+\r\n", "\r++\n", "++\r\r\n", "-\r*\r-\r\n", "\r\r\n",
        "++ \r\n", "+\n", "-*\r\n", "++\r", "++", "++\x1A" "x\n", "-*-\x1A", "++\rx\n", "+++\n", "\r\r"};
    TempFolder folder;
    for (const std::size_t border : {std::size_t{32 * 1024}, std::size_t{128 * 1024}}) {
        for (std::size_t shift = 0; shift <= 4; ++shift) {
            for (const std::string& form : forms) {
                for (const bool byteOrderMark : {false, true}) {
                    std::string bytes = byteOrderMark ? "\xEF\xBB\xBF-*-\r\nA\r\n" : "-*-\r\nA\r\n";
                    bytes += "++\r\nTitle\r\nS\r\nN\r\n";
                    bytes += FillerOf(border - shift - bytes.size());
                    bytes += form;
                    if (!form.ends_with("++") && !form.ends_with("\r\r")) {
                        bytes += "Title\r\nSurname\r\nName\r\n++\nTitle\nB\nC";
                    }
                    const auto file = folder.Write("verzant.ini", bytes);
                    AtEveryBlockScan([&](const std::string& scan) {
                        EXPECT_EQ(model::FirstDifference(file, bytes), "")
                            << scan << ", border " << border << " - " << shift << ", form "
                            << ::testing::PrintToString(form) << (byteOrderMark ? ", byte-order mark" : "");
                    });
                }
            }
        }
    }
}

// Records from the first byte to the last over several chunks, the last
// chunk of every size over two windows: its bytes stand over those of the
// chunk before, which must not count.
TEST(Scans, RecordsOverSeveralChunksAgreeWithModel)
{
    std::mt19937 random(5);
    std::string bytes = "-*-\r\nA\r\n";
    while (bytes.size() < 3 * 128 * 1024) {
        bytes += "++\r\n" + std::string(5 + random() % 40, 't') + "\r\nSurname\r\nName\r\n\r\n";
    }
    TempFolder folder;
    for (std::size_t shift = 0; shift < 4 * 64; ++shift) {
        const std::string part = bytes.substr(0, 2 * 128 * 1024 + 40 * 1024 + 7 * shift);
        const auto file = folder.Write("verzant.ini", part);
        EXPECT_EQ(verzant::CountWorks(file), model::CountWorks(model::SplitLines(part))) << part.size() << " bytes";
    }
}

// Record markers are passed over many at a time; one whose title line is a
// marker line itself must still give that line to it as its title, wherever
// the two stand among the bytes searched at once.
TEST(Scans, RecordWhoseTitleIsAMarkerAgreesWithModel)
{
    TempFolder folder;
    for (std::size_t shift = 0; shift < 2 * 64; ++shift) {
        std::string bytes = "-*-\r\nA\r\n" + FillerOf(1000 + shift);
        bytes += "++\r\n++\r\n++\r\nTitle\r\nSurname\r\nName\r\n++\r\nOther\r\nB\r\nC\r\n";
        const auto file = folder.Write("verzant.ini", bytes);
        AtEveryBlockScan([&](const std::string& scan) {
            EXPECT_EQ(model::FirstDifference(file, bytes), "") << scan << ", shift " << shift;
        });
    }
}

// Runs of records of one title and of titles alike in their first bytes,
// over several chunks: titles that differ or end on either side of each
// 16-byte step up to 129 bytes, one the start of the other, long ones alike
// for 64 bytes and more, empty ones, titles with a lone CR and titles that
// are marker lines, each with a line end of every kind, so that two records
// of one title may end it differently.
TEST(Scans, TitlesAlikeAgreeWithModel)
{
    const std::string letters(130, 'm');
    std::vector<std::string> titles = {"", "Máj", "Má\rj", "\rMáj", "++", "-*-", "+Máj", "-Máj", ")Máj"};
    for (const std::size_t size : {1, 2, 15, 16, 17, 31, 32, 33, 63, 64, 65, 66, 100, 127, 128, 129}) {
        titles.push_back(letters.substr(0, size));
        titles.push_back(letters.substr(0, size - 1) + "x");
    }
    const std::vector<std::string> ends = {"\r\n", "\r\n", "\n", "\r\r\n"};
    std::mt19937 random(41);
    std::string bytes = "-*-\r\nA\r\n";
    // A lone CR where the other title goes on, either way round.
    for (const char* title : {"Peklo", "Má\rj", "Máj", "Peklo", "Máj", "Má\rj", "Peklo"}) {
        bytes += "++\r\n" + std::string(title) + "\r\nSurname\r\nName\r\n";
    }
    while (bytes.size() < 3 * 128 * 1024 + 5000) {
        const std::string& title = titles[random() % titles.size()];
        for (std::size_t records = 1 + random() % 3; records > 0; --records) {
            bytes += "++" + ends[random() % ends.size()] + title + ends[random() % ends.size()];
            bytes += "Surname\r\nName\r\n\r\n";
        }
    }
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", bytes);
    const model::Lines lines = model::SplitLines(bytes);
    const int titleCount = static_cast<int>(model::Titles(lines).size());
    AtEveryBlockScan([&](const std::string& scan) {
        EXPECT_EQ(model::FirstDifference(file, bytes), "") << scan;
        for (int k = 0; k < titleCount; k += 97) {
            EXPECT_EQ(FindTitleAt(file, k), model::TitleAt(lines, k)) << scan << ", title " << k;
            EXPECT_EQ(ReadForAnswer(file, "Máj", k).drawnTitle, model::TitleAt(lines, k)) << scan << ", title " << k;
        }
    });
}

// Half a megabyte of random lines of marker-like bytes, line ends of every
// kind and lone CRs; ')' and '/' are taken for '+' or '-' by the block
// search and must be turned down by the check of the line.
TEST(Scans, RandomMarkerLinesAgreeWithModel)
{
    const std::vector<std::string> texts = {"++", "-*-", "+\r+", "\r++", "++\r", "-*- ", "+", "-*", "-", "",
                                            "Title", "Surname", "Name", "\r", "+-", "++++",
                                            ")*-", "/*-", "/+", ")", "/"};
    const std::vector<std::string> ends = {"\r\n", "\r\n", "\n", "\r", "\r\r\n"};
    std::mt19937 random(23);
    std::string bytes;
    while (bytes.size() < 500'000) {
        bytes += texts[random() % texts.size()];
        bytes += ends[random() % ends.size()];
    }
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", bytes);
    AtEveryBlockScan([&](const std::string& scan) { EXPECT_EQ(model::FirstDifference(file, bytes), "") << scan; });
}

} // namespace
} // namespace verzant
