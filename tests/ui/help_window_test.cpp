// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's text: its layout, and that the names it tells the student
// to type are answers the shipped works database accepts.
#include "database/works_scans.h"
#include "help_window/tform2.h"
#include "platform/spoken.h"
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
#include <gtest/gtest.h>

namespace {

// Every surname of the shipped database in upper case, as the answer check
// compares them: a name in this set is a good answer for some work.
QSet<QString> ShippedSurnames()
{
    verzant::LineReader reader(VERZANT_SHIPPED_DATABASE);
    QSet<QString> surnames;
    while (!reader.AtEnd()) {
        if (reader.NextLine() == verzant::kRecordMarker) {
            reader.NextLine(); // the title
            surnames.insert(verzant::CzechUpper(verzant::FromCp1250(reader.NextLine())));
        }
    }
    return surnames;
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

// What the help tells the student to type must be a good answer: the form after
// each arrow, each name listed after "dále:", and the word for anonymous works.
TEST(HelpWindow, NamesToTypeAreSurnamesOfTheShippedDatabase)
{
    const QSet<QString> accepted = ShippedSurnames();
    ASSERT_FALSE(accepted.isEmpty());
    const QStringList lines = HelpLines();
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
    names << QStringLiteral("neznámý");

    ASSERT_GT(names.size(), 28 + 1);
    for (const QString& name : names)
        EXPECT_TRUE(accepted.contains(verzant::CzechUpper(name))) << name.toStdString();
}

} // namespace
