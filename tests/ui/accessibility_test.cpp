// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program for a screen reader and for the keyboard alone: what the
// controls are called, and a whole test taken with keys.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "results_window/tform3.h"
#include "platform/controls.h"
#include "platform/translation.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QAbstractScrollArea>
#include <QListWidget>
#include <algorithm>
#include <cmath>

namespace {

QString SpokenName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The object names of what a screen reader finds in the window's client area.
QStringList SpokenChildren(QWidget* pane)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane);
    QStringList names;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        EXPECT_EQ(accessible->indexOfChild(child), i);
        names << child->object()->objectName();
    }
    return names;
}

std::vector<Topic> TwoTopics()
{
    return {{"Antická literatura", NumberedWorks(3)}, {"Česká literatura", NumberedWorks(1, 4)}};
}

} // namespace

TEST(CzechQt, TheFileDialogSpeaksCzech)
{
    ASSERT_TRUE(InstallCzechQtTranslation());
    QFileDialog dialog(nullptr, QStringLiteral("Načíst pozadí ..."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Zrušit"));
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
}

using AccessibilityTest = FormFixture;

TEST_F(AccessibilityTest, ScreenReaderHearsTheWorkTheFieldsTheButtonsAndTheCounts)
{
    WriteDatabase(TwoTopics());
    Start();
    // While the topic panel covers the window, the controls under it and the
    // labels still holding placeholders are not there for a screen reader.
    QWidget* client = form->centralWidget();
    const QStringList atStart = SpokenChildren(client);
    EXPECT_TRUE(atStart.contains(QStringLiteral("Panel2")));
    for (const char* hidden : {"Edit2", "Panel1", "ListBox2", "Label8", "Label12"})
        EXPECT_FALSE(atStart.contains(QLatin1String(hidden))) << hidden;

    form->Reln1->trigger();

    // The counts are one named list, not a label for each topic.
    QAccessibleInterface* counts = QAccessible::queryAccessibleInterface(form->countPanel);
    EXPECT_EQ(counts->role(), QAccessible::List);
    EXPECT_EQ(counts->text(QAccessible::Name), QStringLiteral("Počty děl v okruzích"));
    QStringList countNames;
    for (int i = 0; i < counts->childCount(); ++i) {
        EXPECT_EQ(counts->child(i)->role(), QAccessible::ListItem);
        countNames << counts->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(countNames, (QStringList{"Antická literatura: 3 díla", "Česká literatura: 1 dílo"}));

    StartTest({1});
    const QString first = form->Panel1->text();
    ASSERT_FALSE(first.isEmpty());
    const QStringList inTest = SpokenChildren(client);
    for (const char* shown : {"Edit2", "Panel1", "ListBox2", "Label8", "Label12"})
        EXPECT_TRUE(inTest.contains(QLatin1String(shown))) << shown;
    EXPECT_FALSE(inTest.contains(QStringLiteral("Panel2")));
    // The work is text, never a window of its own, and the field the user
    // types into says which work it is.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Panel1)->role(), QAccessible::StaticText);
    EXPECT_EQ(SpokenName(form->Panel1), first);
    EXPECT_EQ(form->Edit2->accessibleDescription(), QStringLiteral("Dílo 1 z 3: ") + first);
    EXPECT_EQ(SpokenName(form->Edit2), QStringLiteral("Příjmení:"));
    EXPECT_EQ(SpokenName(form->LabeledEdit1), QStringLiteral("Jméno:"));
    EXPECT_EQ(SpokenName(form->vzad), QStringLiteral("Předchozí dílo"));
    EXPECT_EQ(SpokenName(form->vpred), QStringLiteral("Další dílo"));
    EXPECT_EQ(SpokenName(form->ListBox2), QStringLiteral("Vylosovaná díla"));
    EXPECT_EQ(SpokenName(form->resultsWindow()->ListBox1), QStringLiteral("Špatné odpovědi"));
    // The credit's spaced-out letters are read as words.
    EXPECT_EQ(SpokenName(form->Label9), QStringLiteral("Verzant team 2026"));

    // The name follows a new work (setting it also sends the name-changed
    // event, which only a running screen reader receives).
    Answer(QStringLiteral("nevím"));
    EXPECT_NE(form->Panel1->text(), first);
    EXPECT_EQ(SpokenName(form->Panel1), form->Panel1->text());
    EXPECT_EQ(form->Edit2->accessibleDescription(), QStringLiteral("Dílo 2 z 3: ") + form->Panel1->text());

    Answer(QStringLiteral("nevím"));
    Answer(QStringLiteral("nevím"));
    ASSERT_TRUE(form->testEvaluated);
    // The focus goes to the summary, which speaks the whole outcome.
    EXPECT_EQ(QApplication::focusWidget(), form->GroupBox1);
    EXPECT_EQ(SpokenName(form->GroupBox1), QStringLiteral("Výsledek testu"));
    EXPECT_EQ(form->GroupBox1->accessibleDescription(),
              QStringLiteral("Známka 5. Dobré odpovědi: 0, špatné odpovědi: 20, úspěšnost 0 %."));
    EXPECT_EQ(SpokenName(form->Label4), QStringLiteral("Známka: ") + form->Label4->text());
    EXPECT_EQ(SpokenName(form->Label11), QStringLiteral("Úspěšnost: 0 %"));
    EXPECT_EQ(SpokenName(form->spatnych), QStringLiteral("Špatné odpovědi: 20"));
}

TEST_F(AccessibilityTest, AboutWindowLinksAreNamedReachedByTabAndOpenedByKeys)
{
    WriteDatabase(TwoTopics());
    Start();
    TForm4* about = form->aboutWindow();
    form->Oprogramu1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));

    const std::vector<std::pair<TLabel*, QString>> links = {
        {about->Label1, QStringLiteral("Webové stránky programu")},
        {about->Label7, QStringLiteral("Aktualizace programového balíku")},
        {about->Label9, QStringLiteral("Aktualizace databáze")},
        {about->Label13, QStringLiteral("Několik pozadí ke stažení")}};
    // The offscreen platform leaves the main window active, so the about
    // window's own focus is what moves.
    about->Label1->setFocus();
    for (const auto& [link, name] : links) {
        ASSERT_EQ(about->focusWidget(), link) << name.toStdString();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
        EXPECT_EQ(accessible->role(), QAccessible::Link);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_EQ(accessible->text(QAccessible::Value), link->text());
        QTest::keyClick(link, Qt::Key_Tab);
    }
    EXPECT_EQ(about->focusWidget(), about->Label1);

    // The author and the collaborator are two lines, each with its caption.
    EXPECT_EQ(SpokenName(about->Label4), QStringLiteral("Autor: Verzant"));
    EXPECT_EQ(SpokenName(about->Label3), QStringLiteral("Spolupráce: učitelé ČJ"));

    QTest::keyClick(about->Label13, Qt::Key_Return);
    QTest::keyClick(about->Label7, Qt::Key_Space);
    QAccessible::queryAccessibleInterface(about->Label1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(openedAddresses.size(), 3u);
}

namespace {
double Luminance(const QColor& color)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour behind a control: the nearest one that paints its background.
QColor Background(const QWidget* widget)
{
    for (const QWidget* under = widget; under; under = under->parentWidget())
        if (under->autoFillBackground() || under->isWindow() || qobject_cast<const QAbstractScrollArea*>(under))
            return under->palette().color(under->backgroundRole());
    return widget->palette().color(QPalette::Window);
}

// Every enabled text on the screen below 4.5:1 (AA for normal text);
// a locked control is exempt.
QStringList PoorContrast(QWidget* window)
{
    QStringList poor;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        QColor text;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().trimmed().isEmpty())
            text = label->palette().color(label->foregroundRole());
        else if (auto* list = qobject_cast<QListWidget*>(widget); list && list->count() > 0)
            text = list->palette().color(QPalette::Text);
        else
            continue;
        const QColor back = qobject_cast<QListWidget*>(widget) ? widget->palette().color(QPalette::Base) : Background(widget);
        const double ratio = Contrast(text, back);
        if (ratio < 4.5)
            poor << widget->objectName() + u' ' + text.name() + QStringLiteral(" on ") + back.name() + u' ' +
                        QString::number(ratio, 'f', 2);
    }
    return poor;
}
} // namespace

TEST_F(AccessibilityTest, EveryTextStandsOutFromItsBackgroundInEveryView)
{
    WriteDatabase(TwoTopics());
    Start();
    form->show();
    form->ShowCount->setChecked(true);
    form->ShowCountClick();
    EXPECT_EQ(PoorContrast(form.get()), QStringList()) << "start";
    StartTest({1});
    Answer(QStringLiteral("nevím"));
    EXPECT_EQ(PoorContrast(form.get()), QStringList()) << "test";
    Answer(QStringLiteral("nevím"));
    Answer(QStringLiteral("nevím"));
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_EQ(PoorContrast(form.get()), QStringList()) << "graded";
}

using KeyboardTest = FormFixture;

namespace {
void Key(int key)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, static_cast<Qt::Key>(key));
}
} // namespace

TEST_F(KeyboardTest, AWholeTestIsTakenWithKeysAlone)
{
    WriteDatabase(TwoTopics());
    Start();

    // Tab goes round the topic panel only, from the first topic, in the
    // order of the screen: the topics, the time limit below them, the buttons.
    ASSERT_EQ(QApplication::focusWidget(), TopicBox(1));
    // The focus frame shows from the start, before any key.
    EXPECT_TRUE(form->testAttribute(Qt::WA_KeyboardFocusChange));
    std::vector<QWidget*> round;
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Tab);
        round.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(round, (std::vector<QWidget*>{TopicBox(2), form->pouzivat_cas, form->SpeedButton1, form->SpeedButton2,
                                            form->TiskTestu, TopicBox(1)}));

    Key(Qt::Key_Space);
    EXPECT_TRUE(TopicBox(1)->isChecked());
    while (QApplication::focusWidget() != form->SpeedButton2)
        Key(Qt::Key_Backtab);
    Key(Qt::Key_Space);

    ASSERT_TRUE(form->Panel2->isHidden());
    for (int answered = 0; answered < 3 && !form->testEvaluated; ++answered) {
        ASSERT_EQ(QApplication::focusWidget(), form->Edit2);
        // "Dílo n" is by "Autor n".
        const QString number = form->Panel1->text().section(u' ', 1);
        QTest::keyClicks(form->Edit2, QStringLiteral("Autor ") + number);
        Key(Qt::Key_Return);
    }
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_TRUE(form->GroupBox2->isVisible());
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
}

TEST_F(KeyboardTest, F1OpensTheHelpAndEscClosesTheAboutWindow)
{
    WriteDatabase(TwoTopics());
    Start();
    StartTest({1});
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    QTest::keyClick(form->Edit2, Qt::Key_F1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore + 1);
    EXPECT_EQ(form->BitBtn2->text(), QStringLiteral("Ná&pověda"));

    TForm4* about = form->aboutWindow();
    form->Oprogramu1->trigger();
    ASSERT_TRUE(about->isVisible());
    about->Label1->setFocus();
    QTest::keyClick(about->Label1, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(KeyboardTest, EveryMenuHasAnAccessLetterThatNoButtonUses)
{
    WriteDatabase(TwoTopics());
    Start();
    QList<QChar> topLetters;
    for (QAction* menu : form->MainMenu1->actions()) {
        const QString caption = menu->text();
        const qsizetype mark = caption.indexOf(u'&');
        ASSERT_GE(mark, 0) << caption.toStdString();
        topLetters << caption.at(mark + 1).toUpper();
    }
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        const qsizetype mark = button->text().indexOf(u'&');
        if (mark >= 0) {
            EXPECT_FALSE(topLetters.contains(button->text().at(mark + 1).toUpper())) << button->text().toStdString();
        }
    }
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        QList<QChar> letters;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const qsizetype mark = item->text().indexOf(u'&');
            ASSERT_GE(mark, 0) << item->text().toStdString();
            const QChar letter = item->text().at(mark + 1).toUpper();
            EXPECT_FALSE(letters.contains(letter)) << item->text().toStdString();
            EXPECT_NE(letter, u'Z') << item->text().toStdString();
            letters << letter;
        }
    }
}

TEST_F(KeyboardTest, TheTopicPanelTakesTheFocusInEveryView)
{
    WriteDatabase(TwoTopics());
    Start();
    StartTest({1});
    form->Program1Click();
    Trigger("Zobrazit1");
    EXPECT_EQ(QApplication::focusWidget(), form->SpeedButton3);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->Panel2->isHidden());

    form->BitBtn4->click();
    ASSERT_TRUE(form->testEvaluated);
    Trigger("zmenit_okruhy1");
    EXPECT_EQ(QApplication::focusWidget(), TopicBox(1));
    // Enter on the focused start button starts the next test.
    while (QApplication::focusWidget() != form->SpeedButton2)
        Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_FALSE(form->testEvaluated);
}
