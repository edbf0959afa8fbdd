// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard over every window: Tab visits each control once, each with a
// name a screen reader says, and comes round without being caught anywhere;
// no access letter (Alt+letter) stands for two things in one window.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "class_window/form_trida.h"
#include "help_window/tform2.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "history_window/form_historie.h"
#include "platform/controls.h"
#include "printing/paper_test_dialog.h"
#include "keyboard_checks.h"
#include "results_window/tform3.h"

#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>

namespace {

// Runs two keyboard checks, unique access letters and a full Tab round, on one window after
// another. Each row of kWindows pairs a test name with a function that brings the started program
// into some state and returns the window to check. Every row gets a fixture of its own, so no
// state passes from one window to the next. The rows reach the protected form and helpers through
// the fixture's public methods. A separate test at the end follows a refused class window from its
// message to Esc.
class KeyboardTable;
struct KeyboardCase {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and get all they need
    // from the fixture passed in.
    QWidget* (*open)(KeyboardTable&);
};

class KeyboardTable : public FormFixture, public ::testing::WithParamInterface<KeyboardCase> {
public:
    TForm1& Form() { return *form; }
    void Begin() { StartTest({1}); }
    // Leaves one wrong answer and one skipped work, so the results window has lines of both kinds.
    void EndWithMistakes()
    {
        Answer(QStringLiteral("Nevím"));
        Click(form->Button1);
        Click(form->BitBtn4);
    }
    void RecordTests(int count)
    {
        // The store is local to this method, so it is gone before a row opens the history window
        // on the same file.
        verzant::history::HistoryStore store(folder / "historie.sqlite");
        for (int index = 1; index <= count; ++index)
            store.Record(verzant::history::SampleTest(index, verzant::history::TestMode::Classic,
                                                      verzant::history::TestEnd::LastWork, 20));
    }

protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // The second topic is numbered from 31, after the thirty works of the first: 35 in all.
        WriteDatabase({{"Okruh první", NumberedWorks(30)}, {"Okruh druhý", NumberedWorks(5, 31)}});
    }
};

QWidget* Shown(QWidget* window)
{
    window->show();
    window->activateWindow();
    // EXPECT, because ASSERT cannot be used in a function that returns a value. Keys reach only an
    // active window, hence the wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window;
}

const KeyboardCase kWindows[] = {
    {"TopicPanel", [](KeyboardTable& table) -> QWidget* { return &table.Form(); }},
    {"RunningTest",
     [](KeyboardTable& table) -> QWidget* {
         table.Begin();
         return &table.Form();
     }},
    {"Results",
     [](KeyboardTable& table) -> QWidget* {
         table.Begin();
         table.EndWithMistakes();
         table.Form().Button2->click();
         return Shown(table.Form().resultsWindow());
     }},
    {"HistoryOfOneTest",
     [](KeyboardTable& table) -> QWidget* {
         table.RecordTests(1);
         table.Form().MojeVysledky1->trigger();
         return Shown(table.Form().historyWindow());
     }},
    {"Help",
     [](KeyboardTable& table) -> QWidget* {
         table.Form().BitBtn2->click();
         return Shown(table.Form().findChild<TForm2*>());
     }},
    {"About",
     [](KeyboardTable& table) -> QWidget* {
         table.Form().Oprogramu1->trigger();
         return Shown(table.Form().aboutWindow());
     }},
    {"PaperTest", [](KeyboardTable& table) -> QWidget* { return Shown(new PaperTestDialog(&table.Form(), 35, 35)); }},
    {"ClassRefused",
     [](KeyboardTable& table) -> QWidget* {
         // A default QSqlDatabase is not a valid connection, which brings about the refusal. The
         // main form owns the window and deletes it.
         auto* window = new FormTrida(QSqlDatabase{}, std::nullopt, &table.Form());
         // Without a window flag, a widget with a parent is drawn inside that parent and cannot be
         // activated by itself.
         window->setWindowFlag(Qt::Window);
         EXPECT_TRUE(QTest::qWaitFor([window] { return window->Settled(); }, 20000));
         return Shown(window);
     }},
};

TEST_P(KeyboardTable, TabGoesRoundOnceAndAccessLettersAreUnique)
{
    Start();
    QWidget* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    ExpectAccessLettersUnique(window);
    ExpectTabGoesRound(window);
}

// The row's name ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Windows, KeyboardTable, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {
using ClassWindowKeysTest = FormFixture;

// A refused class window says why, not that nobody took a test, and Esc
// closes it, as every other window.
TEST_F(ClassWindowKeysTest, RefusalIsSaidAndEscapeCloses)
{
    FormTrida window{QSqlDatabase{}};
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Settled(); }, 20000));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // ASSERT, since messages[0] is read below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(window.Odmitnuti->isVisible());
    EXPECT_TRUE(window.Odmitnuti->text().startsWith(QStringLiteral("Údaje třídy nelze načíst: ")));
    EXPECT_TRUE(window.Odmitnuti->text().contains(messages[0].text.left(20)));
    EXPECT_FALSE(window.ZaciTable->isVisible());
    // Sent to the focused control, not to the window: Esc has to work from where the user is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
} // namespace
