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

// Works a student may name in a form the strict judging turns down.
std::vector<Work> FormWorks()
{
    return {{"R.U.R.", "Čapek", "Karel"}, {"Krysař", "Čapek", "Josef"}, {"Kytice", "Erben", ""},
            {"Smrt krásných srnců", "Pavel", ""}, {"O státě českém", "Stránský", "Pavel"}};
}

// Strict (the default): the form is wrong, the line is as always, and the
// results window says under the lists which answers the tolerant judging
// would have accepted; an answer wrong in knowledge gets no note.
TEST_F(AnswersTest, StrictJudgingTellsWhichFormsTheTolerantOneAccepts)
{
    WriteDatabase({{"Okruh", FormWorks()}});
    Start();
    EXPECT_FALSE(form->TolerantniHodnoceni1->isChecked());
    StartTest({1});
    EXPECT_FALSE(form->TolerantniHodnoceni1->isEnabled());
    QStringList expectedNotes;
    for (int number = 1; number <= 5; ++number) {
        const QString title = form->Panel1->text();
        if (title == QStringLiteral("R.U.R.")) {
            Answer(QStringLiteral("Čapek"), QStringLiteral("K."));
            expectedNotes << QStringLiteral("%1. dílo: Odpověď Čapek K. by s tolerantním hodnocením byla uznána.")
                                 .arg(number);
        } else if (title == QStringLiteral("Kytice")) {
            Answer(QStringLiteral("K. J. Erben"));
            expectedNotes << QStringLiteral("%1. dílo: Odpověď K. J. Erben by s tolerantním hodnocením byla uznána.")
                                 .arg(number);
        } else if (title == QStringLiteral("Krysař")) {
            Answer(QStringLiteral("Karel Čapek")); // the other brother: no note
        } else if (title == QStringLiteral("Smrt krásných srnců")) {
            Answer(QStringLiteral("Pavel Stránský")); // another author: no note
        } else {
            Answer(QStringLiteral("Stránský"), QStringLiteral("Pavel"));
        }
        if (title == QStringLiteral("R.U.R.")) {
            EXPECT_EQ(WrongAnswerLines().last(),
                      QStringLiteral("%1. dílo - R.U.R. - určeno  Čapek K. (správně: Čapek Karel)").arg(number));
        }
    }
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->TolerantniHodnoceni1->isEnabled());
    TForm3* results = form->resultsWindow();
    QPlainTextEdit* notes = results->findChild<QPlainTextEdit*>(QStringLiteral("PoznamkaHodnoceni"));
    ASSERT_EQ(notes, results->PoznamkaHodnoceni);
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_EQ(notes->toPlainText().split(u'\n'), expectedNotes);
    EXPECT_FALSE(notes->accessibleName().isEmpty());
    results->show();
    EXPECT_TRUE(notes->isVisible());
    // Under the lists and above the buttons, the window as designed.
    EXPECT_GT(notes->y(), results->GroupBox1->geometry().bottom());
    EXPECT_GT(results->BitBtn1->y(), notes->geometry().bottom());
    EXPECT_EQ(results->size(), QSize(578, 468));
    EXPECT_GE(notes->height(), 2 * notes->fontMetrics().lineSpacing());

    // A new test starts without notes, and the lists as designed.
    Click(form->BitBtn3);
    EXPECT_TRUE(results->PoznamkaHodnoceni->isHidden());
    EXPECT_EQ(results->ListBox1->height(), 273);
    EXPECT_EQ(results->GroupBox1->y(), 312);
}

// Tolerant: the same forms are good answers, and there is nothing to note;
// the other author is still wrong.
TEST_F(AnswersTest, TolerantJudgingAcceptsTheFormsAndNoOtherAuthor)
{
    WriteDatabase({{"Okruh", FormWorks()}});
    WriteFile("config.ini", "[Hodnoceni]\ntolerantni=1\n");
    Start();
    EXPECT_TRUE(form->TolerantniHodnoceni1->isChecked());
    StartTest({1});
    for (int number = 1; number <= 5; ++number) {
        const QString title = form->Panel1->text();
        if (title == QStringLiteral("R.U.R."))
            Answer(QStringLiteral(" čapek "), QStringLiteral("K."));
        else if (title == QStringLiteral("Kytice"))
            Answer(QStringLiteral("K. J. Erben"));
        else if (title == QStringLiteral("Krysař"))
            Answer(QStringLiteral("Karel Čapek"));
        else if (title == QStringLiteral("Smrt krásných srnců"))
            Answer(QStringLiteral("Pavel Stránský"));
        else
            Answer(QStringLiteral("Pavel Stránský"));
    }
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("3"));
    EXPECT_EQ(WrongAnswerLines().size(), 2);
    EXPECT_TRUE(form->resultsWindow()->PoznamkaHodnoceni->isHidden());
}

