// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told as the keyboard walks the results window, a
// real-mode test and a timed test, and where the focus comes back to.
#include "form_fixture.h"

#include "history_window/form_historie.h"
#include "platform/controls.h"
#include "platform/spoken.h"
#include "results_window/tform3.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class SpokenWindowsTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh", NumberedWorks(25)}});
        SetAnnouncementListener([this](const QString& news) { said.push_back(news); });
    }
    void TearDown() override
    {
        SetAnnouncementListener({});
        FormFixture::TearDown();
    }

    QString RightAnswer() const { return QString(form->Panel1->text()).replace(QStringLiteral("Dílo"), QStringLiteral("Autor")); }

    // `wrong` works answered wrongly, `skipped` skipped, the rest rightly.
    void TakeTest(int wrong, int skipped)
    {
        for (int n = 0; n < skipped; ++n)
            Click(form->Button1);
        for (int n = 1; n <= 20; ++n)
            Answer(n <= wrong ? QStringLiteral("Nevím") : RightAnswer());
        ASSERT_TRUE(form->testEvaluated);
    }

    // Presses the key in the focused control and lets the window speak.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::processEvents();
    }

    std::vector<QString> said;
};

struct ResultsCase {
    const char* name;
    int wrong;
    int skipped;
    const char* counts;
};

class ResultsWindowSpeech : public SpokenWindowsTest, public ::testing::WithParamInterface<ResultsCase> {};

// Every wrong answer and every skipped work is said as the keyboard reaches
// it, the first as the window opens, and Down at the last line says it again,
// so that a list of one line is heard too. The window says how many.
TEST_P(ResultsWindowSpeech, EveryLineIsSaidFromTheFirst)
{
    const ResultsCase& test = GetParam();
    Start();
    StartTest({1});
    TakeTest(test.wrong, test.skipped);
    // Twice: a reopened window starts at its first line again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        said.clear();
        form->Chyby1->trigger();
        TForm3* results = form->resultsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(results));
        for (int wait = 0; wait < 100 && said.empty(); ++wait)
            QTest::qWait(10);
        EXPECT_EQ(results->accessibleDescription(), QString::fromUtf8(test.counts));
        EXPECT_EQ(QApplication::focusWidget(), results->ListBox1);
        const QStringList wrongLines = WrongAnswerLines();
        ASSERT_EQ(wrongLines.size(), test.wrong);
        std::vector<QString> expected = {wrongLines[0]};
        for (int line = 1; line <= test.wrong; ++line) {
            Press(Qt::Key_Down);
            expected.push_back(wrongLines[std::min(line, test.wrong - 1)]);
        }
        Press(Qt::Key_Home);
        expected.push_back(wrongLines[0]);
        // Shift+Tab goes to the skipped works, read line by line.
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), results->Memo1);
        const QStringList skippedLines = results->Memo1->toPlainText().split(u'\n');
        expected.push_back(skippedLines[0]);
        for (int line = 1; line <= std::max(test.skipped, 1); ++line) {
            Press(Qt::Key_Down);
            expected.push_back(skippedLines[std::min<qsizetype>(line, skippedLines.size() - 1)].trimmed());
        }
        EXPECT_EQ(said, expected);
        results->close();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
}

const ResultsCase kResultsCases[] = {
    {"ThreeWrongTwoSkipped", 3, 2, "3 špatné odpovědi, 2 přeskočená díla."},
    {"OneWrongNoneSkipped", 1, 0, "1 špatná odpověď, 0 přeskočených děl."},
    {"FiveWrongOneSkipped", 5, 1, "5 špatných odpovědí, 1 přeskočené dílo."},
};
INSTANTIATE_TEST_SUITE_P(Results, ResultsWindowSpeech, ::testing::ValuesIn(kResultsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Going back and forth in the real mode says each work with the answer stored
// for it, whole; at work 20 the confirm button's description and the words
// said warn that Enter ends the test.
TEST_F(SpokenWindowsTest, RealModeSaysTheStoredAnswerAndWhatEnterDoes)
{
    Start();
    form->Reln1->trigger();
    StartTest({1});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT (reálný mód)"));
    EXPECT_TRUE(form->Edit2->accessibleDescription().startsWith(QStringLiteral("Reálný mód. Dílo 1 z 20: ")));
    EXPECT_EQ(form->BitBtn1->accessibleDescription(), QStringLiteral("Enter uloží odpověď a vylosuje další dílo."));
    QStringList titles;
    for (int n = 1; n <= 19; ++n) {
        titles << form->Panel1->text();
        Answer(n == 19 ? QString() : QStringLiteral("Abélard"), n == 18 ? QStringLiteral("Petr") : QString());
    }
    ASSERT_FALSE(form->testEvaluated);
    ASSERT_EQ(form->BitBtn1->text(), QStringLiteral("OK"));
    said.clear();
    Press(Qt::Key_Up); // 19: nothing stored
    Press(Qt::Key_Up); // 18
    form->Edit2->setText(QStringLiteral("Heloisa"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    const QString warn = QStringLiteral(" Enter vyhodnotí celý test.");
    const std::vector<QString> expected = {
        QStringLiteral("Dílo 19 z 20: %1. Bez odpovědi.").arg(titles[18]) + warn,
        QStringLiteral("Dílo 18 z 20: %1. Uloženo: Abélard Petr.").arg(titles[17]) + warn,
        QStringLiteral("Dílo 19 z 20: %1. Bez odpovědi.").arg(titles[18]) + warn,
        QStringLiteral("Dílo 18 z 20: %1. Uloženo: Heloisa Petr.").arg(titles[17]) + warn,
    };
    EXPECT_EQ(said, expected);
    EXPECT_EQ(form->BitBtn1->accessibleDescription(),
              QStringLiteral("Enter uloží odpověď, vyhodnotí všechny odpovědi a ukončí test."));
}

// The clock speaks at one minute and ten seconds left and at the end, and F6
// says the time left, with the focus and the typed answer left alone.
TEST_F(SpokenWindowsTest, TheClockSpeaksWithoutTakingTheFocus)
{
    Start();
    form->pouzivat_cas->setChecked(true);
    StartTest({1});
    EXPECT_TRUE(form->Edit2->accessibleDescription().startsWith(
        QStringLiteral("Klasický mód. Test na čas, čas do konce řekne F6. Dílo 1 z 20: ")));
    form->Edit2->setText(QStringLiteral("Nov"));
    said.clear();
    form->Timer1->Tag = 62;
    form->Timer1Timer(form->Timer1); // 61
    form->Timer1Timer(form->Timer1); // 60
    QTest::keyClick(form->Edit2, Qt::Key_F6);
    form->Timer1->Tag = 11;
    form->Timer1Timer(form->Timer1); // 10
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Nov"));
    form->Timer1->Tag = 1;
    form->Timer1Timer(form->Timer1); // 0: the end
    ASSERT_TRUE(form->testEvaluated);
    ASSERT_GE(said.size(), 4u);
    EXPECT_EQ(std::vector<QString>(said.begin(), said.begin() + 4),
              (std::vector<QString>{QStringLiteral("Zbývá 1 minuta."),
                                    QStringLiteral("Čas do konce testu: 1 minuta 0 sekund."),
                                    QStringLiteral("Zbývá 10 sekund."), QStringLiteral("Čas vypršel.")}));
}

// After "Okruhy → Zobrazit" and "Zpět" the keyboard is back in the answer,
// whatever had the focus before, test after test.
TEST_F(SpokenWindowsTest, BackFromTheTopicsViewReturnsToTheAnswer)
{
    Start();
    StartTest({1});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form->BitBtn4->setFocus();
        form->Program1Click();
        form->Zobrazit1->trigger();
        Click(form->SpeedButton3);
        EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    }
    // After the evaluation the focus goes back to the outcome.
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    form->zmenit_okruhy1->trigger();
    Click(form->SpeedButton3);
    EXPECT_EQ(QApplication::focusWidget(), form->GroupBox1);
}

} // namespace

namespace {
using MenuItemsSpokenTest = FormFixture;

// An unchecked option says so (a screen reader says only a checked one of
// itself), and no item's name ends in the caption's trailing space.
TEST_F(MenuItemsSpokenTest, OptionsSayTheirStateAndNamesAreTrimmed)
{
    WriteDatabase({{"Okruh", NumberedWorks(3)}});
    Start();
    const auto spoken = [](QAction* item) { return QAccessible::queryAccessibleInterface(item); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QAccessibleInterface* option = spoken(form->NepouzivatJmeno);
        ASSERT_NE(option, nullptr);
        EXPECT_TRUE(option->state().checkable);
        EXPECT_EQ(option->text(QAccessible::Description),
                  form->NepouzivatJmeno->isChecked() ? QString() : QStringLiteral("nezaškrtnuto"));
        form->NepouzivatJmeno->trigger();
    }
    EXPECT_EQ(spoken(form->Chyby1)->text(QAccessible::Name), QStringLiteral("Zobrazit okno s chybami"));
    EXPECT_EQ(form->Chyby1->text(), QStringLiteral("Zobrazit okno s &chybami "));
    EXPECT_FALSE(spoken(form->Chyby1)->state().checkable);
    EXPECT_EQ(spoken(form->Chyby1)->text(QAccessible::Description), QString());
}
} // namespace

namespace {
using AnswerFieldSpokenTest = FormFixture;

// A screen reader gets the typed answer whole: the line at the caret, at the
// end of the text too, and each word and letter.
TEST_F(AnswerFieldSpokenTest, TheLineAtTheCaretIsTheWholeAnswer)
{
    WriteDatabase({{"Okruh", NumberedWorks(3)}});
    Start();
    StartTest({1});
    for (QLineEdit* field : {form->Edit2, form->LabeledEdit1}) {
        field->setEnabled(true);
        field->setText(QStringLiteral("Jan Amos"));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
        ASSERT_NE(text, nullptr);
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->characterCount(), 8);
        EXPECT_EQ(text->text(0, -1), QStringLiteral("Jan Amos"));
        for (int offset : {0, 5, 8}) {
            EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), QStringLiteral("Jan Amos"))
                << offset;
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 8);
        }
        EXPECT_EQ(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral("Jan "));
        EXPECT_EQ(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("Amos"));
        EXPECT_EQ(text->textAtOffset(7, QAccessible::CharBoundary, &start, &end), QStringLiteral("s"));
        EXPECT_EQ(text->textAtOffset(8, QAccessible::CharBoundary, &start, &end), QString());
        EXPECT_EQ(text->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral("Amos"));
        EXPECT_EQ(text->textBeforeOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("Jan "));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value), QStringLiteral("Jan Amos"));
    }
}
} // namespace
