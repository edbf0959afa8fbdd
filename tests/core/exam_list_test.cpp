// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/exam_term.h"
#include "exam_list/list_rules.h"
#include "exam_list/list_store.h"
#include "exam_list/school_list.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "full_disk.h"
#include "temp_folder.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace verzant::exam_list {
namespace {

using catalogue::Genre;
using catalogue::PeriodGroup;

SchoolWork Work(const char* title, const char* author, int group, Genre genre)
{
    SchoolWork work;
    work.title = QString::fromUtf8(title);
    work.section = work.title; // a section a work unless a case says otherwise
    work.authors = {QString::fromUtf8(author)};
    work.genre = genre;
    work.group = static_cast<PeriodGroup>(group);
    return work;
}

SchoolList Fixture()
{
    SchoolList list = {
        Work("Antigona", "Sofoklés", 1, Genre::Drama),
        Work("Hamlet", "William Shakespeare", 1, Genre::Drama),
        Work("Romeo a Julie", "William Shakespeare", 1, Genre::Drama),
        Work("Máj", "Karel Hynek Mácha", 2, Genre::Poetry),
        Work("Kytice", "Karel Jaromír Erben", 2, Genre::Poetry),
        Work("Babička", "Božena Němcová", 2, Genre::Prose),
        Work("Lucerna", "Alois Jirásek", 2, Genre::Drama),
        Work("Revizor", "Nikolaj Vasiljevič Gogol", 2, Genre::Drama),
        Work("Proměna", "Franz Kafka", 3, Genre::Prose),
        Work("Stařec a moře", "Ernest Hemingway", 3, Genre::Prose),
        Work("1984", "George Orwell", 3, Genre::Prose),
        Work("Farma zvířat", "George Orwell", 3, Genre::Prose),
        Work("Malý princ", "Antoine de Saint-Exupéry", 3, Genre::Prose),
        Work("R.U.R.", "Karel Čapek", 4, Genre::Drama),
        Work("Bílá nemoc", "Karel Čapek", 4, Genre::Drama),
        Work("Osudy dobrého vojáka Švejka", "Jaroslav Hašek", 4, Genre::Prose),
        Work("Krysař", "Viktor Dyk", 4, Genre::Prose),
        Work("Spalovač mrtvol", "Ladislav Fuks", 4, Genre::Prose),
        Work("Saturnin", "Zdeněk Jirotka", 4, Genre::Prose),
        Work("Edison", "Vítězslav Nezval", 4, Genre::Poetry),
        // Not on the valid list:
        Work("Matka", "Karel Čapek", 4, Genre::Drama),
        Work("Polednice", "Karel Jaromír Erben", 2, Genre::Poetry),
        Work("Divá Bára", "Božena Němcová", 2, Genre::Prose),
        Work("Evžen Oněgin", "Alexandr Sergejevič Puškin", 2, Genre::Poetry),
        Work("Bratři Karamazovi", "Fjodor Michajlovič Dostojevskij", 2, Genre::Prose),
    };
    SchoolWork unknown;
    unknown.title = QStringLiteral("Bez údajů");
    unknown.authors = {QStringLiteral("Neznámý Autor")};
    list.push_back(unknown);
    list[0].section = list[1].section = list[2].section = QStringLiteral("Renesance");
    MarkParts(list, {{QStringLiteral("Kytice"), {QStringLiteral("Polednice"), QStringLiteral("Vodník")}}});
    return list;
}

QStringList ValidList()
{
    QStringList titles;
    for (const SchoolWork& work : Fixture()) {
        if (work.title == QLatin1String("Matka"))
            break;
        titles.push_back(work.title);
    }
    return titles;
}

struct RuleCase {
    std::string name;
    std::function<void(QStringList&, ListRules&)> change;
    QString failedRule; // empty: the list is valid
    QString message;

    friend void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }
};

void Swap(QStringList& list, const char* out, const char* in)
{
    list.replace(list.indexOf(QString::fromUtf8(out)), QString::fromUtf8(in));
}

class ListRulesTest : public ::testing::TestWithParam<RuleCase> {};

// Each case breaks one rule: that rule alone fails, with its message, and
// the list is not valid.
TEST_P(ListRulesTest, TellsTheRuleMissedAndWhatIsMissing)
{
    const RuleCase& row = GetParam();
    QStringList chosen = ValidList();
    ListRules rules = ExamRules();
    // Renesance holds three of the fixture's works: the exam has no such limit.
    if (row.change)
        row.change(chosen, rules);
    const ListCheck check = CheckList(Fixture(), chosen, rules);
    QStringList failed;
    for (const RuleResult& result : check.results)
        if (!result.met)
            failed.push_back(result.rule + QStringLiteral(" | ") + result.message);
    if (row.failedRule.isEmpty()) {
        EXPECT_TRUE(check.Valid()) << failed.join(u'\n').toStdString();
        const auto author = std::find_if(check.results.begin(), check.results.end(), [](const RuleResult& r) {
            return r.rule.startsWith(QStringLiteral("Nejvýš"));
        });
        ASSERT_NE(author, check.results.end());
        EXPECT_EQ(author->message, row.message);
        return;
    }
    EXPECT_FALSE(check.Valid());
    ASSERT_EQ(failed.size(), 1) << failed.join(u'\n').toStdString();
    EXPECT_EQ(failed[0], row.failedRule + QStringLiteral(" | ") + row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListRulesTest,
    ::testing::Values(
        RuleCase{"valid", nullptr, {},
                 QStringLiteral("William Shakespeare: máte už 2 díla. George Orwell: máte už 2 díla. "
                                "Karel Čapek: máte už 2 díla.")},
        RuleCase{"nineteen", [](QStringList& l, ListRules&) { l.removeAll(QStringLiteral("Edison")); },
                 QStringLiteral("Právě 20 děl"), QStringLiteral("Chybí ještě 1 dílo.")},
        RuleCase{"twenty_one", [](QStringList& l, ListRules&) { l.push_back(QStringLiteral("Divá Bára")); },
                 QStringLiteral("Právě 20 děl"), QStringLiteral("Máte 1 dílo navíc.")},
        RuleCase{"too_few_czech_modern",
                 [](QStringList& l, ListRules&) {
                     Swap(l, "Saturnin", "Divá Bára");
                     Swap(l, "Krysař", "Evžen Oněgin");
                     Swap(l, "Spalovač mrtvol", "Bratři Karamazovi");
                 },
                 QStringLiteral("Nejméně 5 děl české literatury 20. a 21. století"),
                 QStringLiteral("Chybí ještě 1 dílo české literatury 20. a 21. století.")},
        RuleCase{"school_minimum_few", [](QStringList&, ListRules& r) { r.groupMinimum[3] = 10; },
                 QStringLiteral("Nejméně 10 děl české literatury 20. a 21. století"),
                 QStringLiteral("Chybí ještě 3 díla české literatury 20. a 21. století.")},
        RuleCase{"school_minimum_many", [](QStringList&, ListRules& r) { r.groupMinimum[0] = 8; },
                 QStringLiteral("Nejméně 8 děl světové a české literatury do konce 18. století"),
                 QStringLiteral("Chybí ještě 5 děl světové a české literatury do konce 18. století.")},
        RuleCase{"too_few_poetry",
                 [](QStringList& l, ListRules&) {
                     Swap(l, "Máj", "Divá Bára");
                     Swap(l, "Edison", "Bratři Karamazovi");
                 },
                 QStringLiteral("Nejméně 2 básnická díla"), QStringLiteral("Chybí ještě 1 básnické dílo.")},
        RuleCase{"three_by_one_author", [](QStringList& l, ListRules&) { Swap(l, "Saturnin", "Matka"); },
                 QStringLiteral("Nejvýš 2 díla od jednoho autora"),
                 QStringLiteral("Karel Čapek: máte 3 díla, smíte nejvýš 2.")},
        RuleCase{"part_of_a_work", [](QStringList& l, ListRules&) { Swap(l, "Kytice", "Polednice"); },
                 QStringLiteral("Jen celá díla"),
                 QStringLiteral("„Polednice“ je jen část díla „Kytice“; vyberte celé dílo.")},
        RuleCase{"work_without_facts", [](QStringList& l, ListRules&) { Swap(l, "Saturnin", "Bez údajů"); },
                 QStringLiteral("Jen díla ze seznamu školy se známým žánrem a skupinou"),
                 QStringLiteral("Žánr nebo skupinu škola neuvedla u díla „Bez údajů“.")},
        RuleCase{"work_gone_from_the_school_list",
                 [](QStringList& l, ListRules&) { Swap(l, "Saturnin", "Dílo, které škola vyřadila"); },
                 QStringLiteral("Jen díla ze seznamu školy se známým žánrem a skupinou"),
                 QStringLiteral("„Dílo, které škola vyřadila“ v seznamu školy není.")},
        RuleCase{"school_one_title_per_section", [](QStringList&, ListRules& r) { r.perSectionMaximum = 1; },
                 QStringLiteral("Nejvýš 1 dílo z každého okruhu"),
                 QStringLiteral("Z okruhu „Renesance“ máte 3 díla.")},
        RuleCase{"school_either_or",
                 [](QStringList& l, ListRules& r) {
                     r.eitherOr = {{QStringLiteral("Babička"), QStringLiteral("Divá Bára")}};
                     Swap(l, "Saturnin", "Divá Bára");
                 },
                 QStringLiteral("Z děl spojených „nebo“ jen jedno"),
                 QStringLiteral("Z děl „Babička“ a „Divá Bára“ smíte vybrat jen jedno.")},
        RuleCase{"school_smaller_list", [](QStringList&, ListRules& r) { r.works = 18; },
                 QStringLiteral("Právě 18 děl"), QStringLiteral("Máte 2 díla navíc.")}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(ListRules, PartsAndChosenWorksAreRefusedWithTheReason)
{
    const SchoolList school = Fixture();
    EXPECT_EQ(RefusalOf(*FindWork(school, QStringLiteral("Polednice")), {}),
              QStringLiteral("„Polednice“ je jen část díla „Kytice“; do seznamu patří jen celá díla."));
    EXPECT_EQ(RefusalOf(*FindWork(school, QStringLiteral("Máj")), {QStringLiteral("Máj")}),
              QStringLiteral("Dílo „Máj“ už v seznamu máte."));
    EXPECT_EQ(RefusalOf(*FindWork(school, QStringLiteral("Kytice")), {QStringLiteral("Máj")}), QString());
}

// As she picks: a broken limit first, then her author's limit reached, then
// the first minimum still missed.
TEST(ListRules, TellsWhatMattersOnceAWorkIsAdded)
{
    const SchoolList school = Fixture();
    const auto news = [&school](const QStringList& chosen) {
        return NewsAfterAdding(CheckList(school, chosen, ExamRules()), *FindWork(school, chosen.back()));
    };
    EXPECT_EQ(news({QStringLiteral("Máj")}),
              QStringLiteral("Chybí ještě 2 díla světové a české literatury do konce 18. století."));
    EXPECT_EQ(news({QStringLiteral("R.U.R."), QStringLiteral("Bílá nemoc")}), QStringLiteral("Karel Čapek: máte už 2 díla."));
    EXPECT_EQ(news({QStringLiteral("R.U.R."), QStringLiteral("Bílá nemoc"), QStringLiteral("Matka")}),
              QStringLiteral("Karel Čapek: máte 3 díla, smíte nejvýš 2."));
    EXPECT_EQ(news({QStringLiteral("R.U.R."), QStringLiteral("Bílá nemoc"), QStringLiteral("Máj")}),
              QStringLiteral("Chybí ještě 2 díla světové a české literatury do konce 18. století."));
    QStringList valid = ValidList();
    EXPECT_EQ(NewsAfterAdding(CheckList(school, valid, ExamRules()), *FindWork(school, QStringLiteral("Edison"))),
              QString());
}

TEST(ListRules, CountsAreDeclinedAsCzechSaysThem)
{
    const std::pair<int, const char*> cases[] = {{0, "0 děl"}, {1, "1 dílo"}, {2, "2 díla"}, {4, "4 díla"},
                                                 {5, "5 děl"}, {20, "20 děl"}, {21, "21 děl"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(WorksCount(count), QString::fromUtf8(text)) << count;
}

// The school's file, found where skola.ini is, over the exam's defaults.
TEST(ListRules, TheSchoolsFileChangesTheRulesAndSaysWhose)
{
    EXPECT_EQ(LoadListRules().Whose(), QStringLiteral("Pravidla maturitní zkoušky"));
    const std::filesystem::path folder = qEnvironmentVariable("XDG_CONFIG_DIRS").toStdString() + "/verzant";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "maturita.ini";
    TempFolder::WriteFile(file, "[Seznam]\r\npocet=18\r\nskupina4 = 6\r\ndrama=x\r\nokruh=1\r\n"
                                "uzaverka=2027-03-15\r\n[Nebo]\r\n1=Babička nebo Divá Bára\r\n2=Máj\r\n");
    const ListRules rules = LoadListRules();
    std::filesystem::remove(file);
    EXPECT_TRUE(rules.school);
    EXPECT_EQ(rules.Whose(), QStringLiteral("Pravidla školy"));
    EXPECT_EQ(rules.works, 18);
    EXPECT_EQ(rules.groupMinimum, (std::array<int, 4>{2, 3, 4, 6}));
    EXPECT_EQ(rules.genreMinimum, (std::array<int, 3>{2, 2, 2})); // "x" is no count: the default holds
    EXPECT_EQ(rules.perSectionMaximum, 1);
    EXPECT_EQ(rules.deadline, QDate(2027, 3, 15));
    ASSERT_EQ(rules.eitherOr.size(), 1u);
    EXPECT_EQ(rules.eitherOr[0], std::pair(QStringLiteral("Babička"), QStringLiteral("Divá Bára")));
    ASSERT_EQ(rules.problems.size(), 2);
    EXPECT_TRUE(rules.problems[0].contains(QStringLiteral("„x“ klíče drama")));
    EXPECT_TRUE(rules.problems[1].contains(QStringLiteral("Dvojice 2")));
}

TEST(SchoolList, ReadsEachTitleOnceWithItsAuthorsSectionFactsAndParts)
{
    TempFolder folder;
    const auto database = folder.Write(
        "verzant.ini", "-*-\r\nRomantismus\r\n++\r\nMáj\r\nMácha\r\nKarel Hynek\r\n#žánr: poezie; skupina: 2\r\n"
                       "++\r\nKytice\r\nErben\r\nKarel Jaromír\r\n#žánr: poezie; skupina: 2; části: Polednice, Vodník\r\n"
                       "++\r\nPolednice\r\nErben\r\nKarel Jaromír\r\n"
                       "-*-\r\nMeziválečná literatura\r\n++\r\nR.U.R.\r\nČapek\r\nKarel\r\n"
                       "#žánr: drama; skupina: 4\r\n++\r\nR.U.R.\r\nČapek\r\nJosef\r\n++\r\nBez údajů\r\nX\r\nY\r\n");
    SchoolList list = ReadSchoolList(database);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].partOf, QString());
    EXPECT_EQ(list[2].partOf, QStringLiteral("Kytice"));
    list.erase(list.begin() + 1, list.begin() + 3);
    EXPECT_EQ(list[0].title, QStringLiteral("Máj"));
    EXPECT_EQ(list[0].section, QStringLiteral("Romantismus"));
    EXPECT_EQ(list[0].authors, QStringList{QStringLiteral("Karel Hynek Mácha")});
    EXPECT_EQ(list[0].genre, Genre::Poetry);
    EXPECT_EQ(list[0].group, PeriodGroup::NineteenthCentury);
    EXPECT_EQ(list[1].authors, (QStringList{QStringLiteral("Karel Čapek"), QStringLiteral("Josef Čapek")}));
    EXPECT_EQ(list[1].group, PeriodGroup::CzechModern);
    EXPECT_FALSE(list[2].FactsKnown());
}

struct TermCase {
    ExamTerm term;
    QDate schoolDeadline;
    QDate deadline;
};

TEST(ExamTerm, TheListsDeadlineFollowsTheTermOrTheSchool)
{
    const QDate today(2027, 1, 3);
    const TermCase cases[] = {
        {{TermKind::Spring, {}}, {}, QDate(2027, 3, 31)},
        {{TermKind::Autumn, {}}, {}, QDate(2027, 6, 30)},
        {{TermKind::Date, QDate(2027, 5, 20)}, {}, QDate(2027, 3, 31)},
        {{TermKind::Date, QDate(2027, 9, 6)}, {}, QDate(2027, 6, 30)},
        {{TermKind::Spring, {}}, QDate(2027, 3, 15), QDate(2027, 3, 15)},
    };
    for (const TermCase& row : cases) {
        ListRules rules;
        rules.deadline = row.schoolDeadline;
        EXPECT_EQ(ListDeadline(row.term, rules, today), row.deadline) << TermText(row.term).toStdString();
        EXPECT_EQ(TermFrom(TermText(row.term)), row.term);
    }
    EXPECT_FALSE(ListDeadline({}, ListRules{}, today));
    EXPECT_EQ(SchoolYear(QDate(2027, 1, 3)), QStringLiteral("2026/2027"));
    EXPECT_EQ(SchoolYear(QDate(2026, 9, 1)), QStringLiteral("2026/2027"));
    EXPECT_EQ(SchoolYear(QDate(2026, 8, 31)), QStringLiteral("2025/2026"));
    EXPECT_EQ(DaysLeftText({TermKind::Date, QDate(2027, 1, 5)}, today),
              QStringLiteral("Do zkoušky (5. 1. 2027) zbývá 2 dny."));
    EXPECT_EQ(DaysLeftText({TermKind::Spring, {}}, today),
              QStringLiteral("Do zkoušky (přibližně 16. 5. 2027) zbývá 133 dní."));
}

TEST(ExamTerm, PausesShortenAsTheExamNears)
{
    const QDate today(2027, 5, 1);
    struct Row {
        int box;
        std::optional<int> daysLeft;
        int pause;
    };
    const Row rows[] = {{5, std::nullopt, 14}, {5, 60, 14}, {5, 20, 10}, {4, 10, 5}, {1, 30, 1},
                        {3, 3, 1},            {2, 1, 0},    {5, 0, 14},  {5, -3, 14}};
    for (const Row& row : rows) {
        const std::optional<QDate> exam = row.daysLeft ? std::optional(today.addDays(*row.daysLeft)) : std::nullopt;
        EXPECT_EQ(ExamPauseDays(row.box, today, exam), row.pause) << row.box << " " << row.daysLeft.value_or(-99);
    }
    // Whatever the box and the days left, a work is due again before the exam.
    for (int box = practice::kFirstBox; box <= practice::kLastBox; ++box)
        for (int days = 1; days <= 60; ++days)
            EXPECT_LT(today.addDays(ExamPauseDays(box, today, today.addDays(days))), today.addDays(days))
                << box << " " << days;
}

// A history of version 2 or 3 gets the list's tables and keeps its tests;
// the list is kept per user, in its order, with the class and the term.
TEST(ListStore, OlderHistoriesGetTheListAndKeepTheirTests)
{
    for (const int version : {2, 3}) {
        TempFolder folder;
        const auto path = folder / "historie.sqlite";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(QString::fromStdString(path.string()));
            ASSERT_TRUE(db.open());
            history::HistoryStore::Migrate(db, 0, version);
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO tests (id, started, ended, user_name, database_path, database_records, mode, clock_on, "
                "topics, works_in_test, good, bad, skipped, percentage, percent, grade, ended_by) "
                "VALUES ('t1', '2026-12-01T08:00:00Z', '2026-12-01T08:05:00Z', 'žák', 'v.ini', 5, "
                "'classic', 0, 'Romantismus', 20, 2, 18, 0, '10.0 %', 10.0, 5, 'end_button')")));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("older"));
        }
        history::HistoryStore store(path);
        EXPECT_EQ(store.schemaVersion(), history::kSchemaVersion) << version;
        EXPECT_EQ(store.TestCount(), 1);
        EXPECT_EQ(ReadList(store.database(), QStringLiteral("žák")), StoredList{});
        StoredList list{{QStringLiteral("Máj"), QStringLiteral("R.U.R."), QStringLiteral("Babička")},
                        QStringLiteral("4.A"),
                        {TermKind::Date, QDate(2027, 5, 20)},
                        {}};
        SaveList(store.database(), QStringLiteral("žák"), list);
        SaveList(store.database(), QStringLiteral("jiný"), StoredList{{QStringLiteral("Kytice")}, {}, {}, {}});
        list.titles.removeAt(1);
        SaveList(store.database(), QStringLiteral("žák"), list);
        const StoredList read = ReadList(store.database(), QStringLiteral("žák"));
        EXPECT_EQ(read.titles, (QStringList{QStringLiteral("Máj"), QStringLiteral("Babička")}));
        EXPECT_EQ(read.className, QStringLiteral("4.A"));
        EXPECT_EQ(read.term, list.term);
        EXPECT_LE(std::abs(read.changed.secsTo(QDateTime::currentDateTimeUtc())), 5);
        EXPECT_EQ(ListTitles(store.database(), QStringLiteral("jiný")), QStringList{QStringLiteral("Kytice")});
    }
}

// A list that does not fit on the disk is refused whole: the one kept before stays.
TEST(ListStore, AFullDiskKeepsTheListSavedBefore)
{
    FullDisk disk("1m");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    history::HistoryStore store(disk.path() / "historie.sqlite");
    const StoredList before{{QStringLiteral("Máj"), QStringLiteral("Kytice")}, QStringLiteral("4.A"), {}, {}};
    SaveList(store.database(), QStringLiteral("žák"), before);
    ASSERT_TRUE(disk.Fill());
    StoredList bigger = before;
    for (int n = 0; n < 2000; ++n)
        bigger.titles.push_back(QStringLiteral("Dílo s dlouhým názvem, které se na disk nevejde %1").arg(n));
    try {
        SaveList(store.database(), QStringLiteral("žák"), bigger);
        FAIL() << "saved on a full disk";
    } catch (const FileError& error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(QStringLiteral("Maturitní seznam nelze uložit")))
            << error.what();
    }
    const StoredList kept = ReadList(store.database(), QStringLiteral("žák"));
    EXPECT_EQ(kept.titles, before.titles);
    EXPECT_EQ(kept.className, before.className);
}

// A good answer to a work of her list keeps it in the boxes, due before the
// exam; other works go by the boxes alone.
TEST(ListStore, HerWorksStayInTheBoxesUntilTheExam)
{
    TempFolder folder;
    history::HistoryStore store(folder / "historie.sqlite");
    store.AddRecordStep(practice::BoxesStep());
    store.AddRecordStep(ListBoxesStep());
    const QDate today(2027, 5, 1);
    practice::SetToday([today] { return today; });
    history::FinishedTest test = history::SampleTest(1, history::TestMode::Practice, history::TestEnd::LastWork, 3);
    // Dílo 1 and 2 good, Dílo 3 missed; her list holds Dílo 1 and Dílo 3.
    SaveList(store.database(), test.userName,
             StoredList{{QStringLiteral("Dílo 1"), QStringLiteral("Dílo 3")}, {}, {TermKind::Date, today.addDays(9)}, {}});
    store.Record(test);
    practice::SetToday({});
    QSqlQuery q(store.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT title, box, due FROM boxes ORDER BY title")));
    QStringList rows;
    while (q.next())
        rows.push_back(QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Dílo 1 5 2027-05-05"), QStringLiteral("Dílo 3 1 2027-05-01")}));
}

} // namespace
} // namespace verzant::exam_list
