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
#include "results_window/tform3.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <set>

namespace {

QString SpokenName(QWidget* widget)
{
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    return spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
}

// The letter after a single "&" of the caption, in lower case.
QChar AccessLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

void ExpectTabGoesRound(QWidget* window)
{
    const std::string name = window->objectName().toStdString();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr) << name;
    ASSERT_EQ(start->window(), window) << name;
    std::vector<QWidget*> visited = {start};
    for (int press = 0; press < 60; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << name;
        ASSERT_NE(now, visited.back()) << name << ": Tab is caught in " << now->objectName().toStdString();
        if (now == start)
            break;
        EXPECT_EQ(std::count(visited.begin(), visited.end(), now), 0)
            << name << ": Tab comes to " << now->objectName().toStdString() << " twice";
        visited.push_back(now);
    }
    EXPECT_EQ(QApplication::focusWidget(), start) << name << ": Tab does not come round";
    for (QWidget* stop : visited)
        EXPECT_FALSE(SpokenName(stop).isEmpty())
            << name << ": the Tab stop " << stop->objectName().toStdString() << " ("
            << stop->metaObject()->className() << ") has no name";
}

void ExpectAccessLettersUnique(QWidget* window)
{
    std::map<QChar, QStringList> letters;
    const auto note = [&letters](const QString& caption) {
        if (const QChar letter = AccessLetter(caption); !letter.isNull())
            letters[letter] << caption;
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            note(button->text());
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            note(label->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            note(group->title());
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int tab = 0; tab < tabs->count(); ++tab)
                note(tabs->tabText(tab));
        else if (auto* menus = qobject_cast<QMenuBar*>(widget))
            for (QAction* item : menus->actions())
                note(item->text());
    }
    for (const auto& [letter, captions] : letters)
        EXPECT_EQ(captions.size(), 1) << window->objectName().toStdString() << ": Alt+"
                                      << QString(letter).toStdString() << " for " << captions.join(u'|').toStdString();
}

class KeyboardTable;
struct KeyboardCase {
    const char* name;
    QWidget* (*open)(KeyboardTable&);
};

class KeyboardTable : public FormFixture, public ::testing::WithParamInterface<KeyboardCase> {
public:
    TForm1& Form() { return *form; }
    void Begin() { StartTest({1}); }
    void EndWithMistakes()
    {
        Answer(QStringLiteral("Nevím"));
        Click(form->Button1);
        Click(form->BitBtn4);
    }
    void RecordTests(int count)
    {
        verzant::history::HistoryStore store(folder / "historie.sqlite");
        for (int index = 1; index <= count; ++index)
            store.Record(verzant::history::SampleTest(index, verzant::history::TestMode::Classic,
                                                      verzant::history::TestEnd::LastWork, 20));
    }

protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh první", NumberedWorks(30)}, {"Okruh druhý", NumberedWorks(5, 31)}});
    }
};

QWidget* Shown(QWidget* window)
{
    window->show();
    window->activateWindow();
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
    {"PaperTest", [](KeyboardTable& table) -> QWidget* { return Shown(new PaperTestDialog(&table.Form(), 35)); }},
    {"ClassRefused",
     [](KeyboardTable& table) -> QWidget* {
         auto* window = new FormTrida(QSqlDatabase{}, &table.Form());
         window->setWindowFlag(Qt::Window);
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
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(window.Odmitnuti->isVisible());
    EXPECT_TRUE(window.Odmitnuti->text().startsWith(QStringLiteral("Údaje třídy nelze načíst: ")));
    EXPECT_TRUE(window.Odmitnuti->text().contains(messages[0].text.left(20)));
    EXPECT_FALSE(window.ZaciTable->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
} // namespace
