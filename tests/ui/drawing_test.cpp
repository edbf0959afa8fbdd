// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the works of a test and skipping works.
#include "form_fixture.h"

#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <set>

namespace {

class DrawingTest : public FormFixture {
protected:
    // One topic of `count` works, plus a second topic so that the test runs
    // on the subset file.
    void StartOnWorks(std::vector<Work> works)
    {
        WriteDatabase({{"Zkoušený okruh", std::move(works)}, {"Jiný okruh", NumberedWorks(2, 900)}});
        Start();
        StartTest({1});
    }
};

} // namespace

TEST_F(DrawingTest, TwentyWorksWithoutARepeat)
{
    StartOnWorks(NumberedWorks(25));
    for (int answered = 1; answered < 20; ++answered) {
        EXPECT_EQ(form->Label6->text(), QString::number(answered) + u'.');
        Answer(QStringLiteral("nevím"));
    }
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("OK"));
    std::set<QString> titles;
    for (int row = 0; row < form->ListBox2->count(); ++row)
        titles.insert(form->ListBox2->item(row)->text());
    EXPECT_EQ(form->ListBox2->count(), 20);
    EXPECT_EQ(titles.size(), 20u);
    EXPECT_FALSE(form->testEvaluated);
    Answer(QStringLiteral("nevím"));
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->ListBox2->count(), 20);
}

TEST_F(DrawingTest, TopicWithoutWorksEndsTheTestAtOnce)
{
    StartOnWorks({});
    EXPECT_EQ(form->worksInTest, 0);
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_FALSE(form->GroupBox2->isHidden());
    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_EQ(form->Label11->text(), QStringLiteral("0 %"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingTest, ShortTestDisablesSkippingAndKeepsTheCaption)
{
    StartOnWorks(NumberedWorks(7));
    for (int answered = 1; answered <= 6; ++answered) {
        EXPECT_FALSE(form->Button1->isEnabled());
        EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("OK"));
        Answer(QStringLiteral("nevím"));
    }
    EXPECT_FALSE(form->testEvaluated);
    Answer(QStringLiteral("nevím"));
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->ListBox2->count(), 7);
}

struct SkipRow {
    int works;
    int skips; // skips that draw another work
};

class SkipLimitTest : public DrawingTest, public ::testing::WithParamInterface<SkipRow> {};

TEST_P(SkipLimitTest, AllowsWorksMinusTwentyOneSkips)
{
    StartOnWorks(NumberedWorks(GetParam().works));
    for (int skip = 1; skip <= GetParam().skips; ++skip) {
        ASSERT_TRUE(form->Button1->isEnabled()) << skip;
        Click(form->Button1);
        EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
        EXPECT_EQ(form->ListBox2->count(), skip + 1);
    }
    if (GetParam().skips == 0) {
        ASSERT_TRUE(form->Button1->isEnabled());
        Click(form->Button1);
        EXPECT_EQ(form->ListBox2->count(), 1);
    }
    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_EQ(form->skippedCount, GetParam().skips);
}

INSTANTIATE_TEST_SUITE_P(Works, SkipLimitTest,
                         ::testing::Values(SkipRow{20, 0}, SkipRow{21, 0}, SkipRow{22, 1}, SkipRow{25, 4}),
                         [](const auto& info) { return std::to_string(info.param.works) + "Works"; });

TEST_F(DrawingTest, SkippedWorkIsListedWithAllItsAuthors)
{
    std::vector<Work> works = NumberedWorks(22);
    // The skip looks up the title that the work panel shows.
    works.push_back({"R.U.R.", "Čapek", "Karel"});
    works.push_back({"R.U.R.", "Novák", ""});
    works.push_back({"R.U.R.", "Čapek", "Josef"});
    works.push_back({"R.U.R.", "Čapek", "Karel"}); // an exact repeat is listed once
    StartOnWorks(works);
    form->Panel1->setText(QStringLiteral("R.U.R."));
    form->currentTitle = QStringLiteral("R.U.R.");
    form->Edit2->setText(QStringLiteral("rozepsáno"));

    Click(form->Button1);

    EXPECT_EQ(form->resultsWindow()->Memo1->toPlainText(), QStringLiteral("R.U.R. (Čapek Karel/Novák/Čapek Josef)"));
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("rozepsáno"));
    EXPECT_TRUE(form->Edit2->hasFocus());
    EXPECT_TRUE(form->resultsWindow()->isHidden());
}

TEST_F(DrawingTest, TestFileWithTooFewTitlesEndsInsteadOfLooping)
{
    std::vector<Work> works = NumberedWorks(19);
    works.push_back({"Dílo 1", "Spoluautor", ""});
    StartOnWorks(works);
    ASSERT_EQ(form->worksInTest, 20);
    for (int answered = 1; answered <= 19; ++answered)
        Answer(QStringLiteral("Autor"));

    EXPECT_TRUE(form->testEvaluated);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("19"))) << messages[0].text.toStdString();
    EXPECT_EQ(form->drawnCount, 19);
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("20"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
}
