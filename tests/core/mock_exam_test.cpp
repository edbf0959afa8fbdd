// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rehearsal of the oral exam: the draw from the student's list, the two
// clocks with their pauses and warnings, and the rehearsals kept in the
// history file.
#include "engine/random_source.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "mock_exam/exam_clock.h"
#include "mock_exam/exam_draw.h"
#include "mock_exam/exam_sheet.h"
#include "mock_exam/rehearsals.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <QSqlQuery>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <set>

namespace verzant::mock_exam {
namespace {

const QDate kToday(2027, 3, 10);

std::vector<ExamWork> Works(int count)
{
    std::vector<ExamWork> works;
    for (int i = 1; i <= count; ++i)
        works.push_back({QStringLiteral("Dílo %1").arg(i), QStringLiteral("Autor %1").arg(i), {}, {}});
    return works;
}

// The titles each of many draws can give.
std::set<QString> PossibleDraws(const std::vector<ExamWork>& works, const std::vector<PastDraw>& past)
{
    std::set<QString> drawn;
    RandomSource random;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        random.Seed(seed * 2654435761u);
        if (const auto index = DrawExamWork(works, past, kToday, random))
            drawn.insert(works[*index].title);
    }
    return drawn;
}

TEST(MockExamDraw, DrawsTodaysNewWorksAndTheLeastRehearsedFirst)
{
    const QDate yesterday = kToday.addDays(-1);
    const auto works = Works(4);
    const QString w1 = works[0].title, w2 = works[1].title, w3 = works[2].title, w4 = works[3].title;
    struct Case {
        const char* what;
        std::vector<PastDraw> past;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {"nothing rehearsed: any work", {}, {w1, w2, w3, w4}},
        {"the works not rehearsed before the rehearsed ones",
         {{w1, yesterday, true}, {w2, yesterday, true}},
         {w3, w4}},
        {"a draw left unfinished is not a rehearsal", {{w1, yesterday, false}}, {w1, w2, w3, w4}},
        {"every work rehearsed: the fewest times first",
         {{w1, yesterday, true}, {w2, yesterday, true}, {w3, yesterday, true}, {w4, yesterday, true},
          {w1, yesterday.addDays(-1), true}, {w3, yesterday.addDays(-1), true}},
         {w2, w4}},
        {"a work drawn today never again today, finished or not",
         {{w1, kToday, false}, {w2, kToday, true}},
         {w3, w4}},
        {"today's draw wins over fewest rehearsals",
         {{w1, yesterday, true}, {w2, yesterday, true}, {w3, yesterday, true}, {w4, kToday, false}},
         {w1, w2, w3}},
        {"every work drawn today: nothing",
         {{w1, kToday, true}, {w2, kToday, false}, {w3, kToday, true}, {w4, kToday, true}},
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PossibleDraws(works, c.past), c.expected) << c.what;
    RandomSource random;
    EXPECT_FALSE(DrawExamWork({}, {}, kToday, random));
}

// Day after day of rehearsals, each recorded as the window records it: no
// work twice in one day, and every work rehearsed once before any twice.
TEST(MockExamDraw, ADayOfDrawsGoesThroughTheListOnce)
{
    const auto works = Works(20);
    std::vector<PastDraw> past;
    RandomSource random;
    random.Seed(7);
    for (int day = 0; day < 3; ++day) {
        const QDate date = kToday.addDays(day);
        std::set<QString> today;
        for (int n = 0; n < 20; ++n) {
            const auto index = DrawExamWork(works, past, date, random);
            ASSERT_TRUE(index) << "day " << day << " draw " << n;
            EXPECT_TRUE(today.insert(works[*index].title).second) << works[*index].title.toStdString();
            past.push_back({works[*index].title, date, true});
        }
        EXPECT_FALSE(DrawExamWork(works, past, date, random));
    }
}

// A clock of a test: the time is what the test says it is.
struct FakeTime {
    std::int64_t ms = 0;
    ExamClock::Now Now()
    {
        return [this] { return ms; };
    }
    void Seconds(double s) { ms += static_cast<std::int64_t>(s * 1000); }
};

using News = std::vector<ClockNews>;

TEST(MockExamClock, RunsThePreparationThenTheExamWithPausesAndWarnings)
{
    FakeTime time;
    ExamClock clock({120, 90}, time.Now());
    EXPECT_EQ(clock.phase(), ExamPhase::NotStarted);
    clock.Start();
    EXPECT_EQ(clock.SecondsLeft(), 120);
    time.Seconds(30);
    EXPECT_EQ(clock.Update(), News{});
    EXPECT_EQ(clock.SecondsLeft(), 90);

    // A pause stops the clock; pausing twice or resuming twice changes nothing.
    clock.Pause();
    clock.Pause();
    time.Seconds(500);
    EXPECT_EQ(clock.Update(), News{});
    EXPECT_EQ(clock.SecondsLeft(), 90);
    clock.Resume();
    clock.Resume();
    time.Seconds(29.5);
    EXPECT_EQ(clock.Update(), News{});
    EXPECT_EQ(clock.SecondsLeft(), 61); // rounded up
    time.Seconds(0.5);
    EXPECT_EQ(clock.Update(), (News{{ExamPhase::Preparation, ClockEvent::OneMinuteLeft}}));
    EXPECT_EQ(clock.Update(), News{}); // said once
    // The end of the preparation begins the exam, from that very moment.
    time.Seconds(61);
    EXPECT_EQ(clock.Update(), (News{{ExamPhase::Preparation, ClockEvent::PhaseEnded}}));
    EXPECT_EQ(clock.phase(), ExamPhase::Exam);
    EXPECT_EQ(clock.SecondsUsed(ExamPhase::Preparation), 120);
    EXPECT_EQ(clock.SecondsLeft(), 89);

    clock.Pause();
    time.Seconds(1000);
    clock.Resume();
    time.Seconds(40);
    EXPECT_EQ(clock.Update(), (News{{ExamPhase::Exam, ClockEvent::OneMinuteLeft}}));
    time.Seconds(49);
    EXPECT_EQ(clock.Update(), (News{{ExamPhase::Exam, ClockEvent::PhaseEnded}}));
    EXPECT_EQ(clock.phase(), ExamPhase::Finished);
    EXPECT_EQ(clock.SecondsUsed(ExamPhase::Exam), 90);
    EXPECT_EQ(clock.SecondsLeft(), 0);
    time.Seconds(100);
    EXPECT_EQ(clock.Update(), News{});
}

TEST(MockExamClock, CutsShortEndsEarlyAndTellsWhatAJumpPassed)
{
    {
        // Ready early: the exam starts now, even from a pause.
        FakeTime time;
        ExamClock clock({1200, 900}, time.Now());
        clock.Start();
        time.Seconds(300);
        clock.Pause();
        time.Seconds(200);
        clock.EndPreparation();
        EXPECT_EQ(clock.phase(), ExamPhase::Exam);
        EXPECT_FALSE(clock.paused());
        EXPECT_EQ(clock.SecondsUsed(ExamPhase::Preparation), 300);
        EXPECT_EQ(clock.SecondsLeft(), 900);
        time.Seconds(100);
        clock.Finish();
        EXPECT_EQ(clock.phase(), ExamPhase::Finished);
        EXPECT_EQ(clock.SecondsUsed(ExamPhase::Exam), 100);
        EXPECT_EQ(clock.Update(), News{});
    }
    {
        // A window asleep for long: both ends told in order, no stale warning,
        // and the time beyond the preparation counted in the exam.
        FakeTime time;
        ExamClock clock({120, 90}, time.Now());
        clock.Start();
        time.Seconds(250);
        EXPECT_EQ(clock.Update(), (News{{ExamPhase::Preparation, ClockEvent::PhaseEnded},
                                        {ExamPhase::Exam, ClockEvent::PhaseEnded}}));
        EXPECT_EQ(clock.SecondsUsed(ExamPhase::Exam), 90);
    }
    {
        // A pause asked after the preparation ran out: the end is still told,
        // and the exam is what is paused.
        FakeTime time;
        ExamClock clock({120, 90}, time.Now());
        clock.Start();
        time.Seconds(125);
        clock.Pause();
        EXPECT_EQ(clock.Update(), (News{{ExamPhase::Preparation, ClockEvent::PhaseEnded}}));
        EXPECT_EQ(clock.phase(), ExamPhase::Exam);
        EXPECT_TRUE(clock.paused());
        time.Seconds(300);
        EXPECT_EQ(clock.SecondsLeft(), 85);
    }
    {
        // A phase of a minute or less has no warning (a test's short clock).
        FakeTime time;
        ExamClock clock({60, 5}, time.Now());
        clock.Start();
        time.Seconds(59);
        EXPECT_EQ(clock.Update(), News{});
    }
}

TEST(MockExamClock, TimeInWordsAndTheTestsShortClock)
{
    EXPECT_EQ(SpanText(19 * 60 + 5), QStringLiteral("19 minut 5 sekund"));
    EXPECT_EQ(SpanText(60), QStringLiteral("1 minuta"));
    EXPECT_EQ(SpanText(3 * 60 + 2), QStringLiteral("3 minuty 2 sekundy"));
    EXPECT_EQ(SpanText(1), QStringLiteral("1 sekunda"));
    EXPECT_EQ(SpanText(0), QStringLiteral("0 sekund"));
    EXPECT_EQ(ClockFace(19 * 60 + 5), QStringLiteral("19:05"));
    EXPECT_EQ(TimeLeftSentence(ExamPhase::Exam, 61), QStringLiteral("Do konce zkoušky zbývá 1 minuta 1 sekunda."));

    const QByteArray kept = qgetenv("VERZANT_TEST_EXAM_CLOCK_SECONDS");
    const std::pair<const char*, ExamDurations> cases[] = {
        {"70,65", {70, 65}}, {"", {1200, 900}}, {"70", {1200, 900}}, {"0,5", {1200, 900}}, {"x,5", {1200, 900}}};
    for (const auto& [value, expected] : cases) {
        qputenv("VERZANT_TEST_EXAM_CLOCK_SECONDS", value);
        const ExamDurations got = DurationsOfThisRun();
        EXPECT_EQ(got.preparationSeconds, expected.preparationSeconds) << value;
        EXPECT_EQ(got.examSeconds, expected.examSeconds) << value;
    }
    if (kept.isNull())
        qunsetenv("VERZANT_TEST_EXAM_CLOCK_SECONDS");
    else
        qputenv("VERZANT_TEST_EXAM_CLOCK_SECONDS", kept);
}

TEST(MockExamHistory, KeepsEachDrawAndHowFarItCame)
{
    TempFolder folder;
    history::HistoryStore store(folder / "historie.sqlite");
    QSqlDatabase& db = store.database();
    const ExamWork kytice{QStringLiteral("Kytice"), QStringLiteral("Karel Jaromír Erben"), {}, {}};
    const QDateTime drawn(QDate(2027, 3, 10), QTime(7, 30), QTimeZone::utc());
    const QString first = BeginRehearsal(db, QStringLiteral("žák"), kytice, drawn, kToday);
    const QString second =
        BeginRehearsal(db, QStringLiteral("žák"), Works(1)[0], drawn.addSecs(3600), kToday);
    BeginRehearsal(db, QStringLiteral("jiný"), kytice, drawn, kToday);
    SaveRehearsal(db, second, {{}, 30, 0}, std::nullopt); // nothing ticked yet
    SaveRehearsal(db, first, {{QStringLiteral("tema"), QStringLiteral("kontext")}, 1130, 0}, std::nullopt);
    SaveRehearsal(db, first, {{QStringLiteral("tema"), QStringLiteral("postavy"), QStringLiteral("kontext")}, 1200, 845},
                  drawn.addSecs(2100));

    const std::vector<Rehearsal> mine = Rehearsals(db, QStringLiteral("žák"));
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].id, second); // the latest first
    EXPECT_FALSE(mine[0].ended);
    EXPECT_TRUE(mine[0].parts.isEmpty());
    EXPECT_EQ(mine[0].preparationSeconds, 30);
    const Rehearsal& r = mine[1];
    EXPECT_EQ(r.title, QStringLiteral("Kytice"));
    EXPECT_EQ(r.authors, QStringLiteral("Karel Jaromír Erben"));
    EXPECT_EQ(r.drawn, drawn);
    EXPECT_EQ(r.day, kToday);
    EXPECT_EQ(PartsCovered(r.parts), 3);
    EXPECT_EQ(r.partsTotal, kSheetParts);
    EXPECT_EQ(r.preparationSeconds, 1200);
    EXPECT_EQ(r.examSeconds, 845);
    EXPECT_TRUE(r.ended);
    const std::vector<PastDraw> draws = PastDraws(mine);
    EXPECT_EQ(draws[1].title, QStringLiteral("Kytice"));
    EXPECT_TRUE(draws[1].rehearsed);
    EXPECT_FALSE(draws[0].rehearsed);
    // A later sheet's part is kept but not counted.
    EXPECT_EQ(PartsCovered({QStringLiteral("tema"), QStringLiteral("nova_cast")}), 1);
}

// A file of an older program gets the table and keeps its tests; a file
// opened read-only refuses a rehearsal with a reason.
TEST(MockExamHistory, AnOlderHistoryGetsTheTableAndKeepsItsTests)
{
    TempFolder folder;
    const auto path = folder / "historie.sqlite";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version-2"));
        db.setDatabaseName(QString::fromStdString(path.string()));
        ASSERT_TRUE(db.open());
        history::HistoryStore::Migrate(db, 0, 2);
        ASSERT_FALSE(QSqlQuery(db).exec(QStringLiteral("SELECT 1 FROM mock_exams")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("version-2"));
    }
    {
        history::HistoryStore store(path);
        store.Record(history::SampleTest(1, history::TestMode::Classic, history::TestEnd::LastWork));
    }
    history::HistoryStore store(path);
    EXPECT_EQ(store.schemaVersion(), history::kSchemaVersion);
    EXPECT_EQ(store.TestCount(), 1);
    QSqlDatabase& db = store.database();
    BeginRehearsal(db, QStringLiteral("žák"), Works(1)[0], QDateTime::currentDateTimeUtc(), kToday);
    EXPECT_EQ(Rehearsals(db, QStringLiteral("žák")).size(), 1u);
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE mock_exams")));
    EXPECT_THROW(BeginRehearsal(db, QStringLiteral("žák"), Works(1)[0], QDateTime::currentDateTimeUtc(), kToday),
                 FileError);
    EXPECT_THROW(Rehearsals(db, QStringLiteral("žák")), FileError);
}

} // namespace
} // namespace verzant::mock_exam
