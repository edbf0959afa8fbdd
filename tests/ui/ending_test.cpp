// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ending a test: time limit, early end, closing the window, and the restart.
#include "form_fixture.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kQuestion = QStringLiteral(
    "Chystáte se ukončit %1.\r\r[Klasický mód]:\rVšechna zbývající díla budou vyhodnocena jako neurčená.\r"
    "[Reálný mód]:\rDíla, která ještě nebyla vylosována, budou označena jako neurčená.\r\rOpravdu chcete "
    "ukončit %1 ?");

class EndingTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh", NumberedWorks(30)}, {"Jiný", NumberedWorks(1, 100)}});
    }

    void StartClassic(bool timed = false)
    {
        Start();
        form->pouzivat_cas->setChecked(timed);
        StartTest({1});
    }

    // Answers the shown work correctly.
    void AnswerRight() { Answer(QStringLiteral("Autor ") + form->Panel1->text().mid(5)); }

};

} // namespace

struct ClockRow {
    int tagBefore;
    const char* label;
};

class ClockTest : public EndingTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(ClockTest, ShowsTheTimeLeftInCzech)
{
    StartClassic(true);
    form->Timer1->Tag = GetParam().tagBefore;
    form->Timer1Timer(form->Timer1);
    EXPECT_EQ(form->Label14->text(), QString::fromUtf8(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, ClockTest,
    ::testing::Values(ClockRow{301, "Čas do konce testu: 5 minut 0 sekund."},
                      ClockRow{300, "Čas do konce testu: 4 minuty 59 sekund."},
                      ClockRow{61, "Čas do konce testu: 1 minuta 0 sekund."},
                      ClockRow{60, "Čas do konce testu: 0 minut 59 sekund."},
                      ClockRow{1, "Čas do konce testu: 0 minut 0 sekund."}),
    [](const auto& info) { return "Tag" + std::to_string(info.param.tagBefore); });

TEST_F(EndingTest, TimeOutEvaluatesWithTheAnswersGivenSoFar)
{
    StartClassic(true);
    ASSERT_TRUE(form->Timer1->isActive());
    AnswerRight();
    AnswerRight();
    Answer(QStringLiteral("špatně"));
    for (int tick = 0; tick < 301; ++tick)
        form->Timer1Timer(form->Timer1);

    EXPECT_TRUE(form->testEvaluated);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->drawnCount, 20);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("2"));
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("18"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("10.0 %"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
    EXPECT_EQ(WrongAnswerLines().size(), 2);
    EXPECT_EQ(WrongAnswerLines().last(), QStringLiteral("---ČASOVÝ LIMIT VYPRŠEL---"));
    EXPECT_EQ(form->resultsWindow()->Memo1->toPlainText(), QStringLiteral("---ČASOVÝ LIMIT VYPRŠEL---"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Vypnout"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EndingTest, EarlyEndAsksAndEndsOnOk)
{
    StartClassic();
    AnswerRight();
    Click(form->BitBtn4);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages[0].text, kQuestion.arg(QStringLiteral("zkoušení")));
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->Label11->text(), QStringLiteral("5.0 %"));
    EXPECT_EQ(WrongAnswerLines(), QStringList{QStringLiteral("---TEST PŘEDČASNĚ UKONČEN UŽIVATELEM---")});
    EXPECT_EQ(form->resultsWindow()->Memo1->toPlainText(), QStringLiteral("---TEST PŘEDČASNĚ UKONČEN UŽIVATELEM---"));
}

TEST_F(EndingTest, EarlyEndCancelledGoesOnWithTheTest)
{
    StartClassic();
    answers.push_back(ModalResult::Cancel);
    Click(form->BitBtn4);

    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(form->testEvaluated);
    EXPECT_FALSE(form->mayClose);
    EXPECT_TRUE(form->Edit2->hasFocus());
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Konec testu"));
}

TEST_F(EndingTest, ClosingDuringATestEvaluatesAndTheSecondCloseEnds)
{
    StartClassic();
    EXPECT_FALSE(form->close());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kQuestion.arg(QStringLiteral("program")));
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_FALSE(form->GroupBox2->isHidden());

    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EndingTest, VypnoutClosesTheWindowWithoutAQuestion)
{
    StartClassic();
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    Click(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EndingTest, EscapeActsOnlyWhileATestRuns)
{
    Start();
    PressKey(form->Edit2, Qt::Key_Escape);
    EXPECT_TRUE(messages.empty());

    StartTest({1});
    answers.push_back(ModalResult::Cancel);
    PressKey(form->Edit2, Qt::Key_Escape);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(form->testEvaluated);

    PressKey(form->Edit2, Qt::Key_Escape);
    EXPECT_TRUE(form->testEvaluated);
    // After the evaluation Esc belongs to no button of the main window, not
    // even to the cancel button of the open results window.
    Click(form->Button2);
    PressKey(form.get(), Qt::Key_Escape);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->resultsWindow()->isVisible());
}

TEST_F(EndingTest, TimeOutWhileTheQuestionIsOpenEvaluatesOnce)
{
    StartClassic(true);
    AnswerRight();
    whileBoxOpen = [this](const MessageRequest&) {
        form->Timer1->Tag = 1;
        form->Timer1Timer(form->Timer1);
    };
    Click(form->BitBtn4);

    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(WrongAnswerLines(), QStringList{QStringLiteral("---ČASOVÝ LIMIT VYPRŠEL---")});
    EXPECT_EQ(form->resultsWindow()->Memo1->toPlainText(), QStringLiteral("---ČASOVÝ LIMIT VYPRŠEL---"));
    EXPECT_TRUE(form->mayClose);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("1"));
}

TEST_F(EndingTest, RestartStartsTheNextTestOnTheSameTopics)
{
    StartClassic(true);
    Answer(QStringLiteral("špatně"));
    Click(form->Button1);
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    const QString timeLabel = form->Label14->text();

    Click(form->BitBtn3);

    EXPECT_FALSE(form->testEvaluated);
    EXPECT_TRUE(form->BitBtn3->isHidden());
    EXPECT_TRUE(form->GroupBox1->isHidden());
    EXPECT_TRUE(form->GroupBox2->isHidden());
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Konec testu"));
    EXPECT_EQ(form->BitBtn4->kind(), TBitBtn::Kind::Cancel);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("0 %"));
    EXPECT_EQ(form->resultsWindow()->ListBox1->count(), 0);
    EXPECT_TRUE(form->resultsWindow()->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->ListBox2->count(), 1);
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
    EXPECT_EQ(form->skippedCount, 0);
    EXPECT_EQ(form->Timer1->Tag, 301);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Label14->text(), timeLabel);
    EXPECT_TRUE(form->Edit2->isEnabled());
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_FALSE(form->zmenit_okruhy1->isEnabled());

    AnswerRight();
    EXPECT_EQ(form->goodCount, 1);
}
