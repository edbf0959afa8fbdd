// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/test_subset.h"
#include "database/works_scans.h"
#include "paper/paper_test.h"
#include "qt_printing.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace verzant {
namespace {

// Three topics in code page 1250. "Máj" has three records (co-authors and a
// second name form), "R.U.R." stands in two topics with other authors in the
// second, and a record before the first header belongs to no topic.
constexpr std::string_view kDatabase =
    "++\r\nPredmluva\r\nNikdo\r\n\r\n"
    "-*-\r\nPrvni\r\n"
    "++\r\nM\xE1j\r\nM\xE1\x63ha\r\nKarel Hynek\r\n"
    "++\r\nM\xE1j\r\nM\xE1\x63ha\r\nK. H.\r\n"
    "++\r\nM\xE1j\r\nNeruda\r\n\r\n"
    "++\r\nR.U.R.\r\n\xC8\x61pek\r\nKarel\r\n"
    "++\r\nKytice\r\nErben\r\nKarel Jarom\xEDr\r\n"
    "-*-\r\nDruhy\r\n"
    "++\r\nIlias\r\nHom\xE9r\r\n\r\n"
    "++\r\nR.U.R.\r\n\xC8\x61pek\r\nJosef\r\n"
    "-*-\r\nTreti\r\n"
    "++\r\nOdysseia\r\nHom\xE9r\r\n\r\n";

// The titles the program's own draw can give: the line after every record
// marker of the test subset, each once.
std::set<std::string> TitlesOfSubset(const std::filesystem::path& database, const std::vector<bool>& selected,
                                     const TempFolder& folder)
{
    const auto subset = folder / "aktualni.ini";
    WriteTestSubset(database, subset, selected);
    std::set<std::string> titles;
    const int works = CountWorks(subset);
    for (int k = 0; k < works; ++k)
        titles.insert(ReadWorkAt(subset, k).title);
    return titles;
}

TEST(PaperTest, TitlesAreTheDistinctTitlesOfTheChosenTopics)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", kDatabase);
    for (const std::vector<bool>& selected : std::vector<std::vector<bool>>{
             {true, false, false}, {false, true, false}, {true, true, false}, {false, true, true}}) {
        int records = 0;
        const std::vector<std::string> titles = TitlesOfTopics(database, selected, &records);
        EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()), TitlesOfSubset(database, selected, folder));
        // The records as a test of these topics counts them.
        EXPECT_EQ(records, CountWorks(folder / "aktualni.ini"));
        EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size());
    }
    // No choice: the whole file, the record before the first header too.
    EXPECT_EQ(TitlesOfTopics(database, {}),
              (std::vector<std::string>{"Predmluva", "M\xE1j", "R.U.R.", "Kytice", "Ilias", "Odysseia"}));
}

TEST(PaperTest, CountsSayWhetherTheyCountRecordsOrTitles)
{
    EXPECT_EQ(RecordsAndTitlesText(28, 28), QStringLiteral("28 děl"));
    EXPECT_EQ(RecordsAndTitlesText(3, 3), QStringLiteral("3 díla"));
    EXPECT_EQ(RecordsAndTitlesText(29, 28), QStringLiteral("29 záznamů, 28 titulů"));
    EXPECT_EQ(RecordsAndTitlesText(4, 1), QStringLiteral("4 záznamy, 1 titul"));
}

// Every title comes up equally often, the one of three records too.
TEST(PaperTest, DrawIsUniformOverTitles)
{
    const std::vector<std::string> titles = {"M\xE1j", "R.U.R.", "Kytice", "Ilias"};
    std::map<std::string, int> drawn;
    constexpr int kSeeds = 8000;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        RandomSource random;
        random.Seed(seed * 2654435761u);
        const std::vector<std::string> test = DrawTitles(titles, 2, random);
        ASSERT_EQ(test.size(), 2u);
        ASSERT_NE(test[0], test[1]);
        ++drawn[test[0]];
    }
    for (const std::string& title : titles)
        EXPECT_NEAR(drawn[title], kSeeds / 4, kSeeds / 4 / 10) << title; // about 6 standard deviations
}

// The key's author is the first record's; the other records' forms are kept
// apart, each once, for a key that lists them on request.
TEST(PaperTest, KeyHoldsTheFirstAuthorAndTheOtherFormsApart)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", kDatabase);
    RandomSource random;
    random.Seed(1);
    // Asking for more works than the topic holds gives each of its titles once.
    const PaperTest test = DrawPaperTest(database, {true, false, false}, 20, random);
    EXPECT_EQ(test.titlesAvailable, 3);
    std::map<QString, QStringList> key;
    for (const PaperTestWork& work : test.works)
        key[work.title] = QStringList{work.authors} + work.otherForms;
    EXPECT_EQ(key, (std::map<QString, QStringList>{
                       {QStringLiteral("Máj"), {QStringLiteral("Mácha Karel Hynek"), QStringLiteral("Mácha K. H."),
                                                QStringLiteral("Neruda")}},
                       {QStringLiteral("R.U.R."), {QStringLiteral("Čapek Karel"), QStringLiteral("Čapek Josef")}},
                       {QStringLiteral("Kytice"), {QStringLiteral("Erben Karel Jaromír")}},
                   }));

    RandomSource again;
    again.Seed(1);
    const PaperTest repeated = DrawPaperTest(database, {true, false, false}, 2, again);
    ASSERT_EQ(repeated.works.size(), 2u);
    EXPECT_EQ(repeated.works[0].title, test.works[0].title);
    EXPECT_EQ(repeated.works[1].title, test.works[1].title);
}

} // namespace
} // namespace verzant
