// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's text: its layout, and that the names it tells the student
// to type are answers the shipped works database accepts.
#include "database/works_scans.h"
#include "engine/answers.h"
#include "help_window/tform2.h"
#include "platform/spoken.h"
#include "practice/leitner.h"
#include "qt_printing.h"
#include "text/cp1250.h"
#include "text/line_reader.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <map>
#include <gtest/gtest.h>

namespace {

// The authors of every title of the shipped database, as the answer check
// looks them up.
std::map<QString, verzant::Authors> ShippedWorks()
{
    verzant::LineReader reader(VERZANT_SHIPPED_DATABASE);
    std::map<QString, verzant::Authors> works;
    while (!reader.AtEnd()) {
        if (reader.NextLine() == verzant::kRecordMarker) {
            const QString title = verzant::FromCp1250(reader.NextLine());
            verzant::Authors& authors = works[title];
            authors.surnames << verzant::FromCp1250(reader.NextLine());
            authors.firstNames << verzant::FromCp1250(reader.NextLine());
        }
    }
    return works;
}

verzant::Outcome Judged(const verzant::Authors& authors, const QString& surname, const QString& firstName,
                        verzant::NameJudging judging = verzant::NameJudging::Strict)
{
    return verzant::JudgeAnswer(authors, surname, firstName, false, judging).outcome;
}

// The titles with a record of the given surname (in upper case).
QStringList TitlesOf(const std::map<QString, verzant::Authors>& works, const QString& surname)
{
    QStringList titles;
    for (const auto& [title, authors] : works) {
        for (const QString& stored : authors.surnames) {
            if (verzant::CzechUpper(stored) == verzant::CzechUpper(surname)) {
                titles << title;
                break;
            }
        }
    }
    return titles;
}

QStringList HelpLines()
{
    TForm2 window(nullptr);
    return window.RichEdit1->toPlainText().split(u'\n');
}

// Index of `first` followed directly by `second`, or -1.
qsizetype IndexOfPair(const QStringList& lines, const QString& first, const QString& second)
{
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == first && lines[i + 1] == second)
            return i;
    }
    return -1;
}

TEST(HelpWindow, ShowsHeadingExamplesAndTheFixedSentences)
{
    const QStringList lines = HelpLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Komplikovaná jména pište podle následujících vzorů:"));
    EXPECT_EQ(lines[1], QString());

    const qsizetype further = lines.indexOf(QStringLiteral("  dále:"));
    ASSERT_GT(further, 1);
    int examples = 0;
    for (qsizetype i = 1; i < further; ++i) {
        if (lines[i].contains(u"->")) {
            ++examples;
            EXPECT_TRUE(lines[i].startsWith(u"  ") && !lines[i].startsWith(u"   ")) << lines[i].toStdString();
        }
    }
    EXPECT_EQ(examples, 28);

    // Both sentences stand after the names, each over two lines as written.
    const QString initials = QStringLiteral("Místo celého křestního jména autora (je-li vyžadováno) můžete, ");
    EXPECT_GT(IndexOfPair(lines, initials, QStringLiteral("pokud celé nevíte, napsat pouze první písmeno.")), further);
    const QString quickly = QStringLiteral("Pro zachování atmosféry zkoušení ve škole se snažte odpovídat co ");
    EXPECT_GT(IndexOfPair(lines, quickly, QStringLiteral("nejrychleji.")), further);
}

// In the window's proportional font the arrows of the examples stand in one
// column, and every line fits without a sideways scroll bar.
TEST(HelpWindow, ExamplesStandInTwoColumnsAndNoLineIsWiderThanTheBox)
{
    TForm2 window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTextEdit* box = window.RichEdit1;
    QList<int> arrows;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
        const qsizetype arrow = block.text().indexOf(u"->");
        if (arrow < 0)
            continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + static_cast<int>(arrow));
        arrows << box->cursorRect(cursor).left();
    }
    ASSERT_EQ(arrows.size(), 28);
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), arrows.first()), arrows.size()) << arrows.first();
    EXPECT_LE(box->document()->idealWidth(), box->viewport()->width());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());

}

// The caret moves through the help line by line and each line it reaches is
// said: the first as the text gets the focus, then Down, Up, Ctrl+Home and
// the page keys.
TEST(HelpWindow, EachLineTheCaretReachesIsSaid)
{
    TForm2 window(nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTextEdit* box = window.RichEdit1;
    std::vector<QString> said;
    SetAnnouncementListener([&said](const QString& news) { said.push_back(news); });
    box->setFocus();
    QCoreApplication::processEvents();
    const QString heading = QStringLiteral("Komplikovaná jména pište podle následujících vzorů:");
    const QString firstExample = box->document()->findBlockByNumber(2).text().trimmed();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString line;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Down, Qt::NoModifier, QStringLiteral("prázdný řádek")},
        {Qt::Key_Down, Qt::NoModifier, firstExample},
        {Qt::Key_Up, Qt::NoModifier, QStringLiteral("prázdný řádek")},
        {Qt::Key_Down, Qt::NoModifier, firstExample},
        {Qt::Key_Home, Qt::ControlModifier, heading},
        {Qt::Key_Up, Qt::NoModifier, heading},
    };
    std::vector<QString> expected = {heading};
    for (const Step& step : steps) {
        QTest::keyClick(box, static_cast<Qt::Key>(step.key), step.modifiers);
        QCoreApplication::processEvents();
        expected.push_back(step.line);
    }
    EXPECT_EQ(said, expected);
    // A page down says where the caret went, a line further down.
    QTest::keyClick(box, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    ASSERT_EQ(said.size(), expected.size() + 1);
    EXPECT_EQ(said.back(), box->textCursor().block().text().trimmed());
    EXPECT_GT(box->textCursor().blockNumber(), 2);
    SetAnnouncementListener({});
}

// What the help tells the student to type must be a good answer for every
// work of that author: the form after each arrow, each name listed after
// "dále:", the plural of brothers and the word for anonymous works, typed
// without a first name; the first-name forms for Tolstoj; the surnames it
// names as asking for a first name do ask for one; the tolerant examples are
// good with the tolerant judging.
TEST(HelpWindow, EveryAnswerItTeachesIsJudgedGoodByTheShippedDatabase)
{
    using verzant::Outcome;
    const std::map<QString, verzant::Authors> works = ShippedWorks();
    ASSERT_GT(works.size(), 1000U);
    const QStringList lines = HelpLines();
    const QString text = lines.join(u'\n');
    const qsizetype further = lines.indexOf(QStringLiteral("  dále:"));
    ASSERT_GT(further, 0);

    QStringList names;
    for (qsizetype i = 0; i < further; ++i) {
        const qsizetype arrow = lines[i].indexOf(u"->");
        if (arrow >= 0)
            names << lines[i].mid(arrow + 2).trimmed();
    }
    for (qsizetype i = further + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        for (const QString& name : lines[i].split(u',')) {
            if (!name.trimmed().isEmpty())
                names << name.trimmed();
        }
    }
    ASSERT_EQ(names.size(), 28 + 18);
    for (const char* taught : {"Čapkové", "Mrštíkové", "neznámý"}) {
        ASSERT_TRUE(text.contains(QString::fromUtf8(taught))) << taught;
        names << QString::fromUtf8(taught);
    }
    // The surnames the help names as asking for a first name: typed with the
    // initial of the work's author.
    const QStringList shared{QStringLiteral("Čapek"), QStringLiteral("Havlíček"), QStringLiteral("Mann")};
    for (const QString& name : names) {
        const QStringList titles = TitlesOf(works, name);
        EXPECT_FALSE(titles.isEmpty()) << name.toStdString() << " is no author of the database";
        for (const QString& title : titles) {
            const verzant::Authors& authors = works.at(title);
            QString initial;
            if (shared.contains(name)) {
                for (qsizetype i = 0; i < authors.surnames.size() && initial.isEmpty(); ++i) {
                    if (authors.surnames[i] == name)
                        initial = authors.firstNames[i].left(1);
                }
            }
            EXPECT_EQ(Judged(authors, name, initial), Outcome::Good)
                << name.toStdString() << " " << initial.toStdString() << " for " << title.toStdString();
        }
    }

    const verzant::Authors& war = works.at(QStringLiteral("Vojna a mír"));
    for (const char* firstName : {"Lev Nikolajevič", "L"}) {
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(firstName)))) << firstName;
        EXPECT_EQ(Judged(war, QStringLiteral("Tolstoj"), QString::fromUtf8(firstName)), Outcome::Good) << firstName;
    }
    for (const QString& surname : shared) {
        EXPECT_TRUE(text.contains(QStringLiteral("(např. Čapek, Havlíček, Mann)")));
        const QStringList titles = TitlesOf(works, surname);
        ASSERT_FALSE(titles.isEmpty()) << surname.toStdString();
        for (const QString& title : titles)
            EXPECT_EQ(Judged(works.at(title), surname, QString()), Outcome::FirstNameWrong)
                << surname.toStdString() << " for " << title.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Élektra")));
    EXPECT_GE(QSet<QString>(works.at(QStringLiteral("Élektra")).surnames.begin(),
                            works.at(QStringLiteral("Élektra")).surnames.end())
                  .size(),
              2);

    struct Tolerant {
        const char* title;
        const char* surname;
        const char* firstName;
        const char* shown; // as the help quotes it
    };
    const Tolerant tolerant[] = {
        {"R.U.R.", "Čapek", "K.", "(\"Čapek\" a \"K.\")"},
        {"R.U.R.", "Čapek Karel", "", "\"Čapek Karel\""},
        {"R.U.R.", "Karel Čapek", "", "\"Karel Čapek\""},
        {"Kytice", "K. J. Erben", "", "\"K. J. Erben\""},
        {"Ze života hmyzu", "bratři Čapkové", "", "\"bratři Čapkové\""},
        {"Malý princ", "de Saint-Exupéry", "", "\"de Saint-Exupéry\""},
        {"Epos o Gilgamešovi", "anonym", "", "\"anonym\""},
        {"Vražda v Orient-expresu", "Christieová", "", "\"Christieová\""},
    };
    EXPECT_TRUE(text.contains(QStringLiteral("Tolerantní hodnocení jmen")));
    for (const Tolerant& row : tolerant) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.shown))) << row.shown;
        EXPECT_EQ(Judged(works.at(QString::fromUtf8(row.title)), QString::fromUtf8(row.surname),
                         QString::fromUtf8(row.firstName), verzant::NameJudging::Tolerant),
                  Outcome::Good)
            << row.surname << " for " << row.title;
    }
}

// The section on the history tells the boxes' pauses as the boxes keep them,
// and where the two practice commands are.
TEST(HelpWindow, ExplainsTheBoxesWithTheirPauses)
{
    const QStringList lines = HelpLines();
    const qsizetype section = lines.indexOf(QStringLiteral("Historie, krabičky a procvičování (nabídka Historie)"));
    ASSERT_GT(section, lines.indexOf(QStringLiteral("nejrychleji.")));
    for (int box = 2; box <= verzant::practice::kLastBox; ++box) {
        const int days = verzant::practice::PauseDays(box);
        const QString line = QStringLiteral("  krabička %1: na řadě za %2 %3")
                                 .arg(box)
                                 .arg(days)
                                 .arg(days <= 4 ? QStringLiteral("dny") : QStringLiteral("dní"));
        EXPECT_GT(lines.indexOf(line), section) << line.toStdString();
    }
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Procvičit chyby (nabídka Historie")));
    EXPECT_TRUE(text.contains(QStringLiteral("Opakovat chyby (tlačítko v okně s výsledky)")));
}

} // namespace
