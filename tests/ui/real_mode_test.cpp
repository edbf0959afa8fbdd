// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real mode: answers are stored per work, can be changed, and are judged
// together at the end.
#include "form_fixture.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class RealModeTest : public FormFixture {
protected:
    void StartReal(int works)
    {
        WriteDatabase({{"Okruh", NumberedWorks(works)}, {"Jiný", NumberedWorks(1, 100)}});
        WriteFile("config.ini", "[Mod]\ntyp=Real\n");
        Start();
        StartTest({1});
    }
    QString RightAnswer() const { return QStringLiteral("Autor ") + form->Panel1->text().mid(5); }
    void Type(const QString& surname) { form->Edit2->setText(surname); }
};

} // namespace

TEST_F(RealModeTest, AnswersChangedOnEarlierWorksAreJudgedInSlotOrder)
{
    StartReal(25);
    ASSERT_EQ(form->modeName, QStringLiteral("Real"));
    ASSERT_EQ(form->BitBtn1->text(), QStringLiteral("Losuj další"));
    EXPECT_FALSE(form->vzad->isEnabled());

    // Work 1 answered wrongly, then work 2 right.
    const QString firstTitle = form->Panel1->text();
    Answer(QStringLiteral("omyl"));
    EXPECT_TRUE(form->vzad->isEnabled());
    Answer(RightAnswer());
    EXPECT_EQ(form->Label6->text(), QStringLiteral("3."));

    // Back to work 1 with the Up key twice, mend it, forward again.
    Type(QStringLiteral("rozepsáno"));
    PressKey(form->Edit2, Qt::Key_Up);
    PressKey(form->Edit2, Qt::Key_Up);
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
    EXPECT_EQ(form->Panel1->text(), firstTitle);
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("omyl"));
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_FALSE(form->vzad->isEnabled());
    Type(RightAnswer());
    PressKey(form->Edit2, Qt::Key_Down);
    PressKey(form->Edit2, Qt::Key_Down);
    EXPECT_EQ(form->Label6->text(), QStringLiteral("3."));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("rozepsáno"));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->vpred->isEnabled());

    Answer(RightAnswer());
    while (form->drawnCount < 20)
        Answer(QString());
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(WrongAnswerLines().isEmpty());

    Click(form->BitBtn1);
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("3"));
    ASSERT_EQ(WrongAnswerLines().size(), 17);
    EXPECT_TRUE(WrongAnswerLines().first().startsWith(QStringLiteral("4. dílo - ")));
    EXPECT_TRUE(WrongAnswerLines().last().startsWith(QStringLiteral("20. dílo - ")));
    EXPECT_TRUE(form->Md1->isEnabled());
}

TEST_F(RealModeTest, ShortTestIsJudgedWhenItsLastWorkIsConfirmed)
{
    StartReal(3);
    Answer(RightAnswer());
    Answer(QStringLiteral("omyl"));
    EXPECT_FALSE(form->testEvaluated);
    Answer(RightAnswer());

    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("66.7 %"));
    ASSERT_EQ(WrongAnswerLines().size(), 1);
    EXPECT_TRUE(WrongAnswerLines().first().startsWith(QStringLiteral("2. dílo - ")));
    EXPECT_TRUE(WrongAnswerLines().first().contains(QStringLiteral(" - určeno  omyl  (správně: Autor ")));
}

TEST_F(RealModeTest, ModeMenuChangesTheCaptionBetweenTests)
{
    WriteDatabase({{"Okruh", NumberedWorks(3)}});
    Start();
    Trigger("Reln1");
    EXPECT_TRUE(form->Reln1->isChecked());
    EXPECT_FALSE(form->Klasick1->isChecked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT (reálný mód)"));
    EXPECT_EQ(Application::Instance().Title(), QStringLiteral("VERZANT (reálný mód)"));
    Trigger("Klasick1");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT"));
}
