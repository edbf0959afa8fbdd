// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The results and the about window are built on first use: whenever that is,
// they show what the window built at the start would show.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <ostream>

namespace {

// The moments of a session at which a window may be built first.
enum class Moment { AtStart, DuringTheTest, AfterTheTest, AfterTheNextTest };

std::string NameOf(Moment moment)
{
    switch (moment) {
    case Moment::AtStart: return "AtStart";
    case Moment::DuringTheTest: return "DuringTheTest";
    case Moment::AfterTheTest: return "AfterTheTest";
    case Moment::AfterTheNextTest: return "AfterTheNextTest";
    }
    return {};
}

void PrintTo(Moment moment, std::ostream* out)
{
    *out << NameOf(moment);
}

// What the results window shows.
struct ResultsShown {
    QStringList wrongAnswers;
    QString skippedWorks;
    bool operator==(const ResultsShown&) const = default;
};

void PrintTo(const ResultsShown& shown, std::ostream* out)
{
    *out << "wrong answers: " << ::testing::PrintToString(shown.wrongAnswers)
         << ", skipped works: " << ::testing::PrintToString(shown.skippedWorks);
}

// A title far longer than a control shows, so that whole and shown lines differ.
std::vector<Work> LongTitledWorks()
{
    std::vector<Work> works = NumberedWorks(25);
    for (Work& work : works)
        work.title += ' ' + std::string(1200, 'x');
    return works;
}

class LateWindowsTest : public FormFixture, public ::testing::WithParamInterface<Moment> {
protected:
    // The window is built here when the session reaches the moment to build it.
    void Reach(Moment now, Moment build)
    {
        if (now != build)
            return;
        EXPECT_EQ(form->findChild<TForm3*>(), nullptr) << "built before its first use";
        form->resultsWindow();
    }

    std::optional<ResultsShown> ResultsIfBuilt() const
    {
        const auto* results = form->findChild<TForm3*>();
        if (!results)
            return std::nullopt;
        ResultsShown shown{{}, results->Memo1->toPlainText()};
        for (int row = 0; row < results->ListBox1->count(); ++row)
            shown.wrongAnswers.append(results->ListBox1->item(row)->text());
        return shown;
    }

    void AnswerRight()
    {
        const QString number = form->currentTitle.section(u' ', 1, 1);
        Answer(QStringLiteral("Autor ") + number);
    }

    // A test with skipped works and wrong answers ended by the user, then a
    // test answered right throughout; what the window shows after each.
    std::pair<std::optional<ResultsShown>, ResultsShown> RunSession(Moment build)
    {
        Start();
        Reach(Moment::AtStart, build);
        StartTest({1});
        Click(form->Button1);
        Answer(QStringLiteral("špatně"));
        Reach(Moment::DuringTheTest, build);
        Click(form->Button1);
        Answer(QStringLiteral("špatně"));
        AnswerRight();
        Click(form->BitBtn4);
        EXPECT_TRUE(form->testEvaluated);
        Reach(Moment::AfterTheTest, build);
        const auto afterTheTest = ResultsIfBuilt();

        Click(form->BitBtn3);
        for (int work = 0; work < 20 && !form->testEvaluated; ++work)
            AnswerRight();
        EXPECT_TRUE(form->testEvaluated);
        EXPECT_EQ(form->goodCount, 20);
        Reach(Moment::AfterTheNextTest, build);
        const auto afterTheNextTest = ResultsIfBuilt();
        Finish();
        return {afterTheTest, afterTheNextTest.value_or(ResultsShown{})};
    }
};

TEST_P(LateWindowsTest, ResultsWindowShowsEveryLineCollectedBeforeItWasBuilt)
{
    WriteDatabase({{"Okruh", LongTitledWorks()}});
    const auto [fromStartAfterTheTest, fromStartAfterTheNextTest] = RunSession(Moment::AtStart);
    // The window built at the start holds both skips, both wrong answers and
    // the markers of the early end; then only the two "none" lines.
    ASSERT_TRUE(fromStartAfterTheTest.has_value());
    ASSERT_EQ(fromStartAfterTheTest->wrongAnswers.size(), 3);
    EXPECT_GT(fromStartAfterTheTest->wrongAnswers[0].size(), 1200) << "the list keeps the whole line";
    const QStringList skipped = fromStartAfterTheTest->skippedWorks.split(u'\n');
    ASSERT_EQ(skipped.size(), 3);
    EXPECT_TRUE(skipped[0].endsWith(u'…')) << "the memo shows the line shortened";
    EXPECT_EQ(fromStartAfterTheNextTest.wrongAnswers, QStringList{QStringLiteral("(žádné špatné odpovědi)")});
    EXPECT_EQ(fromStartAfterTheNextTest.skippedWorks, QStringLiteral("(žádná přeskočená díla)"));

    const auto [lateAfterTheTest, lateAfterTheNextTest] = RunSession(GetParam());
    if (GetParam() != Moment::AfterTheNextTest) {
        EXPECT_EQ(lateAfterTheTest, fromStartAfterTheTest);
    }
    EXPECT_EQ(lateAfterTheNextTest, fromStartAfterTheNextTest);
}

INSTANTIATE_TEST_SUITE_P(BuiltFirst, LateWindowsTest,
                         ::testing::Values(Moment::DuringTheTest, Moment::AfterTheTest, Moment::AfterTheNextTest),
                         [](const auto& info) { return NameOf(info.param); });

class LateAboutWindowTest : public FormFixture, public ::testing::WithParamInterface<Moment> {};

TEST_P(LateAboutWindowTest, AboutWindowShowsTheDatabaseLinkStateOfTheMomentItIsBuilt)
{
    WriteDatabase({{"Okruh", NumberedWorks(25)}});
    Start();
    StartTest({1});
    const bool available = GetParam() == Moment::AfterTheTest;
    if (available) {
        Click(form->BitBtn4);
        ASSERT_TRUE(form->testEvaluated);
    }
    ASSERT_EQ(form->findChild<TForm4*>(), nullptr);

    TForm4* about = form->aboutWindow();

    EXPECT_EQ(about->Label9->palette().color(QPalette::WindowText),
              available ? QColor(0, 0, 128) : QColor(128, 128, 128));
    EXPECT_EQ(about->Label9->toolTip(),
              available ? QString() : QStringLiteral("Nelze provést aktualizaci při běžícím testu."));
    about->Label9Click();
    EXPECT_EQ(openedAddresses.size(), available ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(BuiltFirst, LateAboutWindowTest,
                         ::testing::Values(Moment::DuringTheTest, Moment::AfterTheTest),
                         [](const auto& info) { return NameOf(info.param); });

} // namespace
