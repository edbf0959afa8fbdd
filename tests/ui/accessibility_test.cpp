// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program for a screen reader and for the keyboard alone: what the
// controls are called, and a whole test taken with keys.
#include "form_fixture.h"

#include "about_window/about_links.h"
#include "about_window/tform4.h"
#include "build_settings.h"
#include "results_window/tform3.h"
#include "platform/controls.h"
#include "platform/spoken.h"
#include "platform/translation.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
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
    // The kind of test is said with the first work, once, as the field gets the focus.
    EXPECT_EQ(form->Edit2->accessibleDescription(), QStringLiteral("Reálný mód. Dílo 1 z 3: ") + first);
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

TEST_F(AccessibilityTest, EachAnswersVerdictAndCountsAreSpokenBeforeWhatComesNextWhenAsked)
{
    struct Case {
        const char* name;
        bool realMode;
        bool countsAsked;
        std::vector<QString> afterAnswers; // the news before the next work, then after the last answer
    };
    const std::vector<Case> cases = {
        {"classic, asked", false, true,
         {QStringLiteral("Správně. Dobře 1, špatně 0. "), QStringLiteral("Špatně. Dobře 1, špatně 1. "),
          QStringLiteral("Špatně. Dobře 1, špatně 2.")}},
        {"classic, not asked", false, false, {QString(), QString()}},
        // Answers are judged only at the end of a real-mode test.
        {"real mode, asked", true, true, {QString(), QString()}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every work's author has a first name, so one answer can get only
        // the first name wrong.
        WriteDatabase({{"Okruh", {{"Dílo 1", "Autor 1", "Jan"}, {"Dílo 2", "Autor 2", "Jan"}, {"Dílo 3", "Autor 3", "Jan"}}}});
        if (test.countsAsked)
            WriteFile("config.ini", "[Hlaseni]\npocty=1\n");
        Start();
        ASSERT_EQ(form->HlasitPocty1->isChecked(), test.countsAsked);
        if (test.realMode)
            form->Reln1->trigger();
        std::vector<QString> notified;
        SetAnnouncementListener([&notified](const QString& news) { notified.push_back(news); });
        StartTest({1});
        std::vector<QString> expected;
        const std::vector<QString> firstNames = {QStringLiteral("Jan"), QStringLiteral("Petr"), QString()};
        for (std::size_t answer = 0; answer < 3; ++answer) {
            const QString work = form->Panel1->text();
            const QString spokenWork = QStringLiteral("Dílo %1 z 3: ").arg(answer + 1) + work;
            // The first work is read with the field as the focus comes to it,
            // after the kind of test; no notification says it a second time.
            if (answer > 0)
                expected.push_back(test.afterAnswers[answer - 1] + spokenWork);
            // The description keeps the work alone, for when the field gets the focus again.
            const QString kind = test.realMode ? QStringLiteral("Reálný mód. ") : QStringLiteral("Klasický mód. ");
            EXPECT_EQ(form->Edit2->accessibleDescription(), answer == 0 ? kind + spokenWork : spokenWork);
            Answer(answer == 2 ? QStringLiteral("nikdo") : QStringLiteral("Autor ") + work.section(u' ', 1),
                   firstNames[answer]);
        }
        if (test.afterAnswers.size() == 3)
            expected.push_back(test.afterAnswers[2]);
        ASSERT_TRUE(form->testEvaluated);
        EXPECT_EQ(notified, expected);
        EXPECT_EQ(QApplication::focusWidget(), form->GroupBox1);
        EXPECT_EQ(form->dobrych->text(), QStringLiteral("1"));
        SetAnnouncementListener({});
        form.reset();
        std::filesystem::remove(folder.path() / "config.ini");
    }
}

TEST_F(AccessibilityTest, AboutWindowLinksAreNamedReachedByTabAndOpenedByKeys)
{
    WriteDatabase(TwoTopics());
    Start();
    TForm4* about = form->aboutWindow();
    form->Oprogramu1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));

    const AboutLinks links = AboutLinksOfThisBuild();
    const std::vector<std::pair<TLabel*, QString>> named = {{about->Label1, links.title.spokenName},
                                                            {about->Label7, links.package.spokenName},
                                                            {about->Label9, links.database.spokenName},
                                                            {about->Label13, links.backgrounds.spokenName}};
    // The offscreen platform leaves the main window active, so the about
    // window's own focus is what moves.
    about->Label1->setFocus();
    for (const auto& [link, name] : named) {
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
    QTest::keyClick(about->Label9, Qt::Key_Space);
    QAccessible::queryAccessibleInterface(about->Label1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const std::vector<QString> expected = {links.backgrounds.target, links.database.target};
    std::vector<QString> opened = openedAddresses;
    // The README of a copy that is not installed is not on this machine: a box says so.
    if (!messages.empty())
        EXPECT_EQ(messages.back().kind, MessageKind::Error);
    else
        opened.pop_back();
    EXPECT_EQ(opened, expected);
}

TEST_F(AccessibilityTest, AboutWindowShowsTheWebSiteOrThisMachinesFolders)
{
    WriteDatabase(TwoTopics());
    Start();
    const std::filesystem::path docs = folder.path() / "doc";
    std::filesystem::create_directories(docs);
    folder.Write("doc/README.md", "# Verzant\n");
    const std::filesystem::path pictures = folder.path() / "Obrázky";
    std::filesystem::create_directories(pictures);
    const auto text = [](const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); };
    // A teacher's folder, not made yet, in a home of a long name.
    const QString databaseFolder = text(folder.path() / "domov-s-velmi-dlouhym-jmenem-uzivatele" / ".local" / "share" / "verzant");
    const LocalPlaces here{text(docs), databaseFolder, text(pictures)};
    const QString site = QStringLiteral("https://verzant.cz");

    struct Case {
        const char* name;
        AboutLinks links;
        std::vector<QString> captions; // the title's hint, then each frame's two lines
        std::vector<QString> spokenNames;
        std::vector<QString> opened; // the title, the package, the database, the backgrounds
    };
    const std::vector<Case> cases = {
        {"with a web site", AboutLinksFor(site, here),
         {QStringLiteral("Kliknutím se připojíte na webové stránky programu\n                (https://verzant.cz)"),
          QStringLiteral("Aktualizace programového balíku na"), site + QStringLiteral("/verzant.zip"),
          QStringLiteral("Aktualizace databáze na"), site + QStringLiteral("/verzant.ini"),
          QStringLiteral("Několik pozadí najdete na adrese"), site + QStringLiteral("/pozadi.zip")},
         {QStringLiteral("Webové stránky programu"), QStringLiteral("Aktualizace programového balíku"),
          QStringLiteral("Aktualizace databáze"), QStringLiteral("Několik pozadí ke stažení")},
         // The package link shows the archive but opens the program's page.
         {site, site + QStringLiteral("/program.html"), site + QStringLiteral("/verzant.ini"),
          site + QStringLiteral("/pozadi.zip")}},
        {"without a web site", AboutLinksFor(QString(), here),
         {QStringLiteral("Kliknutím otevřete popis programu\n                (") + text(docs / "README.md") + u')',
          QStringLiteral("Popis programového balíku je ve složce"), text(docs),
          QStringLiteral("Upravenou databázi vložte do složky"), databaseFolder,
          QStringLiteral("Několik pozadí najdete ve složce"), text(pictures)},
         {QStringLiteral("Popis programu"), QStringLiteral("Složka s popisem programu"),
          QStringLiteral("Složka pro upravenou databázi"), QStringLiteral("Složka s pozadími")},
         {text(docs / "README.md"), text(docs), databaseFolder, text(pictures)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        openedAddresses.clear();
        auto about = std::make_unique<TForm4>(form.get(), AboutState{}, test.links);
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
        EXPECT_EQ(about->Label1->toolTip(), test.captions[0]);
        const std::vector<QString> shown = {about->Label6->text(), about->Label7->text(), about->Label8->text(),
                                            about->Label9->text(), about->Label12->text(), about->Label13->text()};
        EXPECT_EQ(shown, std::vector<QString>(test.captions.begin() + 1, test.captions.end()));
        EXPECT_EQ((std::vector<QString>{SpokenName(about->Label1), SpokenName(about->Label7), SpokenName(about->Label9),
                                        SpokenName(about->Label13)}),
                  test.spokenNames);
        for (const QString& caption : test.captions)
            EXPECT_FALSE(caption.contains(QStringLiteral(".example"))) << caption.toStdString();

        // Every caption whole inside its frame, the window no wider than that needs.
        int widest = 0;
        for (const auto& [label, frame] :
             {std::pair{about->Label6, about->Bevel2}, std::pair{about->Label7, about->Bevel2},
              std::pair{about->Label8, about->Bevel3}, std::pair{about->Label9, about->Bevel3},
              std::pair{about->Label12, about->Bevel4}, std::pair{about->Label13, about->Bevel4}}) {
            EXPECT_GE(label->x(), frame->x() + 3) << label->text().toStdString();
            EXPECT_LE(label->geometry().right(), frame->geometry().right() - 3) << label->text().toStdString();
            widest = std::max(widest, label->width());
        }
        EXPECT_EQ(about->width(), std::max(219, widest + 6 + 30));
        EXPECT_EQ(about->Bevel5->width(), about->width() - 14);

        about->Label1Click();
        about->Label7Click();
        about->Label9Click();
        about->Label13Click();
        EXPECT_EQ(openedAddresses, test.opened);
        EXPECT_TRUE(messages.empty()) << messages.back().text.toStdString();
    }
    // The teacher's folder is made by the click that opens it.
    EXPECT_TRUE(std::filesystem::is_directory(QFile::encodeName(databaseFolder).toStdString()));

    // A place that is not on this machine: a box, nothing opened.
    openedAddresses.clear();
    TForm4 missing(form.get(), AboutState{}, AboutLinksFor(QString(), {text(folder.path() / "nic"), databaseFolder, text(pictures)}));
    missing.Label1Click();
    missing.Label7Click();
    EXPECT_TRUE(openedAddresses.empty());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].kind, MessageKind::Error);
    EXPECT_EQ(messages[1].text, QStringLiteral("Umístění ") + text(folder.path() / "nic") +
                                    QStringLiteral(" se nepodařilo otevřít: na tomto počítači není."));
}

TEST_F(AccessibilityTest, NoPlaceholderAddressShowsAnywhere)
{
    WriteDatabase(TwoTopics());
    Start();
    form->aboutWindow();
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->aboutWindow())})
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(widget);
            for (const QString& text : {label ? label->text() : QString(), widget->toolTip(), SpokenName(widget)}) {
                EXPECT_FALSE(text.contains(QStringLiteral(".example"))) << text.toStdString();
                if (!build_settings::HasWebSite()) {
                    EXPECT_FALSE(text.contains(QStringLiteral("http"))) << text.toStdString();
                }
            }
        }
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
