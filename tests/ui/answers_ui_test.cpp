// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Answering through the window: a whole classic test, and the results window.
#include "form_fixture.h"

#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>

namespace {

// Twenty works; work i is by "Autor i", works 1 and 2 also need first names.
std::vector<Work> TwentyWorks()
{
    std::vector<Work> works = NumberedWorks(20);
    works[0] = {"Dílo 1", "Čapek", "Karel"};
    works[1] = {"Dílo 2", "Čapek", "Josef"};
    return works;
}

std::map<QString, std::pair<QString, QString>> AnswersOf(const std::vector<Work>& works)
{
    std::map<QString, std::pair<QString, QString>> answers;
    for (const Work& work : works)
        answers[QString::fromStdString(work.title)] = {QString::fromStdString(work.surname),
                                                       QString::fromStdString(work.firstName)};
    return answers;
}


} // namespace

using AnswersTest = FormFixture;

TEST_F(AnswersTest, WholeClassicTestFromFirstWorkToGrade)
{
    const auto works = TwentyWorks();
    WriteDatabase({{"Okruh", works}});
    Start();
    StartTest({1});
    const auto correct = AnswersOf(works);

    QStringList expectedLines;
    for (int number = 1; number <= 20; ++number) {
        const QString title = form->Panel1->text();
        const auto [surname, firstName] = correct.at(title);
        if (title == QStringLiteral("Dílo 1")) {
            // First name missing: wrong, listed in form A.
            Answer(surname.toLower());
            expectedLines.append(QStringLiteral("%1. dílo - Dílo 1 - určeno  čapek  (správně: Čapek Karel)").arg(number));
        } else if (title == QStringLiteral("Dílo 2")) {
            Answer(QStringLiteral("ČAPEK"), QStringLiteral("j"));
        } else if (title == QStringLiteral("Dílo 3")) {
            Answer(QString());
            expectedLines.append(QStringLiteral("%1. dílo - Dílo 3 - neurčeno (správně: Autor 3)").arg(number));
        } else {
            Answer(surname);
        }
        EXPECT_TRUE(form->Edit2->text().isEmpty());
    }

    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("18"));
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("90.0 %"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("1"));
    EXPECT_EQ(WrongAnswerLines(), expectedLines);
    EXPECT_EQ(form->resultsWindow()->Memo1->toPlainText(), QStringLiteral("(žádná přeskočená díla)"));
    EXPECT_FALSE(form->Button2->isHidden());
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Vypnout"));
    EXPECT_EQ(form->BitBtn4->kind(), TBitBtn::Kind::Close);
    EXPECT_FALSE(form->BitBtn3->isHidden());
    EXPECT_EQ(form->BitBtn3->pos(), form->BitBtn1->pos());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->Md1->isEnabled());
    EXPECT_TRUE(form->NepouzivatJmeno->isEnabled());

    Click(form->Button2);
    EXPECT_TRUE(form->resultsWindow()->isVisible());
}

TEST_F(AnswersTest, FirstNameOptionAcceptsTheSurnameAlone)
{
    WriteDatabase({{"Okruh", {{"Dílo", "Mann", "Thomas"}}}, {"Jiný", NumberedWorks(1)}});
    WriteFile("config.ini", "[Jmeno]\nnepouzivat=1\n");
    Start();
    StartTest({1});
    EXPECT_FALSE(form->LabeledEdit1->isEnabled());
    Answer(QStringLiteral("mann"));
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("1"));
    EXPECT_EQ(form->goodCount, 1);
}

TEST_F(AnswersTest, ResultsWindowFromF2LeavesTheFocusInTheAnswer)
{
    WriteDatabase({{"Okruh", NumberedWorks(5)}});
    Start();
    StartTest({1});
    Answer(QStringLiteral("špatně"));
    QApplication::setActiveWindow(form.get());

    PressKey(form->Edit2, Qt::Key_F2);

    EXPECT_TRUE(form->resultsWindow()->isVisible());
    EXPECT_EQ(form->resultsWindow()->ListBox1->count(), 1);
    EXPECT_TRUE(form->Edit2->hasFocus());
}
