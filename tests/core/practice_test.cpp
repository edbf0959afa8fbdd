// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/works_scans.h"
#include "engine/grading.h"
#include "history/finished_test.h"
#include "history/history_store.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "practice/practice_file.h"
#include "qt_printing.h"
#include "temp_folder.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace verzant::practice {
namespace {

using history::WorkOutcome;

struct BoxCase {
    std::string name;
    std::optional<BoxState> before;
    bool good;
    QDate today;
    std::optional<BoxState> after;

    friend void PrintTo(const BoxCase& row, std::ostream* out) { *out << row.name; }
};

class LeitnerTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LeitnerTest, MovesTheBox)
{
    const BoxCase& row = GetParam();
    EXPECT_EQ(AfterAnswer(row.before, row.good, row.today), row.after);
}

const QDate kDay(2026, 3, 10);

INSTANTIATE_TEST_SUITE_P(
    Answers, LeitnerTest,
    ::testing::Values(
        BoxCase{"MissWithoutBox", std::nullopt, false, kDay, BoxState{1, kDay}},
        BoxCase{"GoodWithoutBox", std::nullopt, true, kDay, std::nullopt},
        BoxCase{"GoodInBox1", BoxState{1, kDay}, true, kDay, BoxState{2, QDate(2026, 3, 12)}},
        BoxCase{"GoodInBox3", BoxState{3, kDay}, true, kDay, BoxState{4, QDate(2026, 3, 17)}},
        BoxCase{"GoodInBox4", BoxState{4, kDay}, true, kDay, BoxState{5, QDate(2026, 3, 24)}},
        BoxCase{"GoodInBox5IsLearnt", BoxState{5, kDay}, true, kDay, std::nullopt},
        BoxCase{"MissInBox4", BoxState{4, QDate(2026, 3, 1)}, false, kDay, BoxState{1, kDay}},
        BoxCase{"AcrossMonthEnd", BoxState{2, QDate(2026, 2, 27)}, true, QDate(2026, 2, 27),
                BoxState{3, QDate(2026, 3, 3)}},
        BoxCase{"AcrossYearEnd", BoxState{3, QDate(2026, 12, 30)}, true, QDate(2026, 12, 30),
                BoxState{4, QDate(2027, 1, 6)}}),
    [](const auto& info) { return info.param.name; });

TEST(Leitner, PausesGrowWithTheBox)
{
    EXPECT_EQ((std::vector<int>{PauseDays(1), PauseDays(2), PauseDays(3), PauseDays(4), PauseDays(5)}),
              (std::vector<int>{1, 2, 4, 7, 14}));
}

TEST(Grading, ShorterTestGradedInProportion)
{
    for (int good = 0; good <= 20; ++good)
        EXPECT_EQ(GradeFor(good, 20), GradeFor(good)) << good;
    // 7 works: 90 % is 6.3, 80 % 5.6, 70 % 4.9, 60 % 4.2 good answers.
    const std::vector<std::pair<int, int>> goodToGrade = {{7, 1}, {6, 2}, {5, 3}, {4, 5}, {0, 5}};
    for (const auto& [good, grade] : goodToGrade)
        EXPECT_EQ(GradeFor(good, 7), grade) << good << " of 7";
    EXPECT_EQ(GradeFor(1, 1), 1);
    EXPECT_EQ(GradeFor(0, 1), 5);
    EXPECT_EQ(OutOfWorksText(7), QStringLiteral("z 7 děl"));
    EXPECT_EQ(OutOfWorksText(1), QStringLiteral("z 1 díla"));
}

// Tests recorded in a real history file, its boxes moved by the record step
// on the day the test says.
class BoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_.AddRecordStep(BoxesStep());
        SetToday([this]() { return today_; });
    }
    void TearDown() override { SetToday({}); }

    void Record(const QString& user, const QDate& day, const std::vector<std::pair<QString, WorkOutcome>>& works)
    {
        history::FinishedTest test;
        test.id = QStringLiteral("test-%1").arg(++tests_);
        test.userName = user;
        test.started = test.ended = QDateTime(day, QTime(12, 0)).toUTC();
        int number = 0;
        for (const auto& [title, outcome] : works)
            test.works.push_back({++number, title, {}, {}, outcome, {}});
        today_ = day;
        store_.Record(test);
    }

    TempFolder folder_;
    history::HistoryStore store_{folder_ / "historie.sqlite"};
    QSqlDatabase& db_ = store_.database();
    QDate today_;
    int tests_ = 0;
};

QDate Day(int year, int month, int day)
{
    return QDate(year, month, day);
}

TEST_F(BoxesTest, TestsMoveTheBoxesAndTheDueWorksComeLongestDueFirst)
{
    const QString anna = QStringLiteral("anna");
    Record(anna, Day(2026, 3, 1),
           {{QStringLiteral("Ilias"), WorkOutcome::Wrong},
            {QStringLiteral("R.U.R."), WorkOutcome::Good},
            {QStringLiteral("Máj"), WorkOutcome::Skipped},
            {QStringLiteral("Babička"), WorkOutcome::FirstNameWrong}});
    Record(anna, Day(2026, 3, 2),
           {{QStringLiteral("Máj"), WorkOutcome::Good}, {QStringLiteral("Kytice"), WorkOutcome::NotAnswered}});
    // Another user's boxes are her own.
    Record(QStringLiteral("petr"), Day(2026, 3, 1), {{QStringLiteral("Máj"), WorkOutcome::Wrong}});

    EXPECT_EQ(DueTitles(db_, anna, QDate(2026, 3, 2)),
              (QStringList{QStringLiteral("Babička"), QStringLiteral("Ilias"), QStringLiteral("Kytice")}));
    // Máj went to box 2 on the 2nd: due after two days.
    EXPECT_EQ(DueTitles(db_, anna, QDate(2026, 3, 4)).last(), QStringLiteral("Máj"));
    EXPECT_EQ(DueTitles(db_, QStringLiteral("petr"), QDate(2026, 3, 2)), QStringList{QStringLiteral("Máj")});

    const BoxesOverview overview = ReadBoxesOverview(db_, anna, QDate(2026, 3, 2));
    EXPECT_EQ(overview.inBox, (std::array<int, 5>{3, 1, 0, 0, 0}));
    EXPECT_EQ(overview.due, (std::array<int, kDaysAhead>{3, 0, 1, 0, 0, 0, 0}));

    RemoveBoxes(db_, anna, {QStringLiteral("Ilias")});
    EXPECT_FALSE(DueTitles(db_, anna, QDate(2026, 3, 2)).contains(QStringLiteral("Ilias")));
}

TEST_F(BoxesTest, AWorkLearntInTheLastBoxLeavesTheBoxes)
{
    const QString anna = QStringLiteral("anna");
    const QString title = QStringLiteral("Ilias");
    Record(anna, Day(2026, 3, 1), {{title, WorkOutcome::Wrong}});
    for (int day = 2; day <= 6; ++day)
        Record(anna, Day(2026, 3, day), {{title, WorkOutcome::Good}});
    EXPECT_EQ(ReadBoxesOverview(db_, anna, QDate(2026, 3, 6)).inBox, (std::array<int, 5>{}));
}

// Topics: Prvni (A, B), Druhy (C, B again with another author); a record
// before the first header; a UTF-8 mark.
constexpr std::string_view kDatabase = "\xEF\xBB\xBF"
                                       "++\r\nZ\r\nSz\r\n\r\n"
                                       "-*-\r\nPrvni\r\n"
                                       "++\r\nA\r\nSa\r\nFa\r\n"
                                       "++\r\nB\r\nSb\r\nFb\r\n"
                                       "-*-\r\nDruhy\r\n"
                                       "++\r\nC\r\nSc\r\n\r\n"
                                       "++\r\nB\r\nSb2\r\nFb2\r\n";

std::vector<std::string> TitlesOf(const PracticeChoice& choice)
{
    std::vector<std::string> titles;
    for (const WorkRecord& work : choice.works)
        titles.push_back(work.title);
    return titles;
}

TEST(PracticeFile, ChoosesTheWantedWorksOfTheSelectedTopicsInOrder)
{
    TempFolder folder;
    const auto database = folder.Write("verzant.ini", kDatabase);
    const std::vector<std::string> wanted = {"C", "Gone", "B", "A", "Z"};

    struct Row {
        std::vector<bool> selected;
        std::size_t limit;
        std::vector<std::string> titles;
    };
    for (const Row& row : {Row{{}, 20, {"C", "B", "A", "Z"}}, Row{{false, false}, 20, {"C", "B", "A", "Z"}},
                           Row{{true, false}, 20, {"B", "A"}}, Row{{false, true}, 20, {"C", "B"}},
                           Row{{}, 2, {"C", "B"}}}) {
        const PracticeChoice choice = ChoosePracticeWorks(database, wanted, row.selected, row.limit);
        EXPECT_EQ(TitlesOf(choice), row.titles);
        EXPECT_EQ(choice.gone, std::vector<std::string>{"Gone"});
    }

    const PracticeChoice choice = ChoosePracticeWorks(database, {"B", "Z"}, {});
    WritePracticeFile(folder / "aktualni.ini", choice);
    EXPECT_EQ(folder.Read("aktualni.ini"), "\xEF\xBB\xBF++\r\nB\r\nSb\r\nFb\r\n++\r\nZ\r\nSz\r\n\r\n");
    EXPECT_EQ(CountWorks(folder / "aktualni.ini"), 2);
}

} // namespace
} // namespace verzant::practice
