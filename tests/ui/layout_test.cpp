// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a window shows fits its control, measured with the control's own
// font, and no two texts of one window overlap: a table over the windows and
// their states, on the shipped works database.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "help_window/tform2.h"
#include "history_window/form_historie.h"
#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <optional>

namespace {

// One text drawn by a control: the text, the rectangle it takes and the room
// the control gives it, both in the control's coordinates.
struct Caption {
    // The caption as it appears on screen, without accelerator marks.
    QString text;
    QFont font;
    // Computed from the font's measured width and height, not clipped. It may therefore stick out
    // of the room, and that is what the fit check looks for.
    QRect textRect;
    QRect room;
};

// Takes a copy, because the marks are removed in place. A "&" is not drawn as a character, so
// leaving it in would make the measured width too large.
QString WithoutAccelerator(QString text)
{
    // After a removal the next character moves to index i and the loop steps past it. So "&Konec"
    // becomes "Konec", and in "A && B" the second "&" is skipped and stays, giving "A & B".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'&')
            text.remove(i, 1); // "&&" leaves one "&"
    return text;
}

// A text wider than the room sticks out on both sides: with a room 100 wide and a text 120 wide,
// the left edge lies 10 pixels before the room's.
QRect Centred(const QRect& room, int width, int height)
{
    return {room.left() + (room.width() - width) / 2, room.top() + (room.height() - height) / 2, width, height};
}

// Starts at the room's left edge, so a text that is too wide sticks out on the right only.
QRect LeftAligned(const QRect& room, int width, int height)
{
    return {room.left(), room.top() + (room.height() - height) / 2, width, height};
}

// Rebuilds where a control draws its text, treating the text as a single line. The kinds of
// control are tried in turn, and a widget of another kind gives no caption and is left out of the
// check.
std::optional<Caption> CaptionOf(QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    const int height = metrics.height();
    if (auto* panel = qobject_cast<TPanel*>(widget)) {
        const QRect room = panel->contentsRect();
        return Caption{panel->text(), panel->font(), Centred(room, metrics.horizontalAdvance(panel->text()), height),
                       room};
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QRect room = label->contentsRect();
        const int width = metrics.horizontalAdvance(label->text());
        return Caption{label->text(), label->font(), LeftAligned(room, width, height), room};
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The style knows how much the check mark and its spacing take. Asking it for the contents
        // leaves only the space meant for the label.
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QString text = WithoutAccelerator(box->text());
        return Caption{text, box->font(), LeftAligned(room, metrics.horizontalAdvance(text), height), room};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QString text = WithoutAccelerator(button->text());
        // Icon and text are centred together as one block, then the icon's share is cut from the
        // left. With an icon 16 wide and a text 60 wide, the block is 80 wide and the text begins
        // 20 pixels into it.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const QRect all = Centred(room, icon + metrics.horizontalAdvance(text), height);
        return Caption{text, button->font(), all.adjusted(icon, 0, 0, 0), room};
    }
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        // Such a button draws no text, so there is nothing to measure.
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly || button->text().isEmpty())
            return std::nullopt;
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const QRect room = button->rect().adjusted(frame, frame, -frame, -frame);
        const QString text = WithoutAccelerator(button->text());
        return Caption{text, button->font(), Centred(room, metrics.horizontalAdvance(text), height), room};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        // The style decides where the title sits, so its position and height come from there. The
        // width is measured from the text instead, and the room is the whole box.
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QString text = WithoutAccelerator(group->title());
        return Caption{text, group->font(), {label.left(), label.top(), metrics.horizontalAdvance(text), label.height()},
                       group->rect()};
    }
    return std::nullopt;
}

// Under a later, opaque sibling of itself or of one of its parents, such as
// the topic panel over the test area or the restart button over the confirm
// button.
bool Covered(const QWidget* widget)
{
    // Climbs from the widget to the last node below the window, because covering a parent also
    // hides what is inside it. A widget that is itself a window is never covered.
    for (const QWidget* node = widget; !node->isWindow(); node = node->parentWidget()) {
        const QObjectList& siblings = node->parentWidget()->children();
        // Qt keeps children in stacking order, so only siblings later in the list can be drawn
        // above this one. Siblings share a parent, so their geometries compare directly.
        for (qsizetype i = siblings.indexOf(node) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            // Children that are not widgets, such as timers or layouts, give null here and are
            // skipped. Push buttons count as opaque even without a filled background.
            const bool opaque = above && (above->autoFillBackground() || qobject_cast<QPushButton*>(above));
            if (opaque && above->isVisible() && above->geometry().contains(node->geometry()))
                return true;
        }
    }
    return false;
}

// One word of a text, in window coordinates.
struct Word {
    // Words of the same owner are not compared with each other, so this pointer decides which
    // pairs are checked.
    const QWidget* owner;
    QString text;
    QRect rect;
};

std::string Describe(const QWidget* widget, const QString& text)
{
    return (widget->objectName() + QStringLiteral(" \"") + text + u'"').toStdString();
}

// Checks that every text fits its control and is not cut by a parent, and
// returns its words.
std::vector<Word> CheckFitAndCollectWords(QWidget* window)
{
    std::vector<Word> words;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The search goes through the whole tree and also returns widgets of other windows that
        // are children of this one. Those have their own coordinates and are not part of this
        // layout.
        if (widget->window() != window || !widget->isVisible() || Covered(widget))
            continue;
        const std::optional<Caption> caption = CaptionOf(widget);
        if (!caption || caption->text.trimmed().isEmpty())
            continue;
        const QFontMetrics metrics(caption->font);
        // The width is held against the room the control leaves for text, then the whole
        // rectangle, height included, against the control itself. Both only record a failure, so
        // one run reports all the misfits.
        EXPECT_LE(caption->textRect.width(), caption->room.width()) << Describe(widget, caption->text);
        EXPECT_TRUE(widget->rect().contains(caption->textRect)) << Describe(widget, caption->text);

        // Each word, where the control draws it, must stay inside every parent
        // up to the window; a scrolled page is cut only at its sides.
        qsizetype start = 0;
        // Empty parts are kept, so the start index stays right when spaces are doubled: "a  b"
        // splits into "a", "" and "b", starting at 0, 2 and 3.
        for (const QString& text : caption->text.split(u' ')) {
            if (!text.isEmpty()) {
                // A word begins where the text before it ends, so the width of that prefix gives
                // its left edge.
                const QRect local(caption->textRect.left() + metrics.horizontalAdvance(caption->text.left(start)),
                                  caption->textRect.top(), metrics.horizontalAdvance(text), caption->textRect.height());
                bool scrolled = false;
                bool shown = true;
                for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
                    const QRect inParent(widget->mapTo(parent, local.topLeft()), local.size());
                    const QRect room = parent->rect();
                    // The viewport is the direct child of a scroll area, so it is recognised by
                    // its parent. The cast gives null when there is no parent.
                    const bool viewport = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) != nullptr;
                    // Only the innermost viewport decides whether the word is in view. A word that
                    // is partly scrolled out at the top or bottom counts as not shown.
                    if (viewport && !scrolled)
                        shown = inParent.top() >= room.top() && inParent.bottom() <= room.bottom();
                    scrolled = scrolled || viewport;
                    // Once a viewport is passed, height no longer matters for it or for the
                    // parents further out, since scrolling can bring the word into view. Sideways
                    // the word must still fit.
                    const bool inside = scrolled ? inParent.left() >= room.left() && inParent.right() <= room.right()
                                                 : room.contains(inParent);
                    EXPECT_TRUE(inside) << Describe(widget, text) << " is cut by " << parent->objectName().toStdString();
                    // The window may itself have a parent widget, whose area does not limit what
                    // this window shows.
                    if (parent == window)
                        break;
                }
                // A word scrolled out of view overlaps nothing.
                if (shown)
                    words.push_back({widget, text, QRect(widget->mapTo(window, local.topLeft()), local.size())});
            }
            // The one added is the space removed by the split.
            start += text.size() + 1;
        }
    }
    return words;
}

// The side edges of the frames a text must not run into.
std::vector<Word> FrameSides(QWidget* window)
{
    std::vector<Word> sides;
    for (TBevel* bevel : window->findChildren<TBevel*>()) {
        if (!bevel->isVisible() || bevel->shape() != TBevel::Shape::Frame)
            continue;
        const QRect frame(bevel->mapTo(window, QPoint(0, 0)), bevel->size());
        // Each side becomes a strip two pixels wide that is treated like a word. For a frame from
        // x 10 with width 100, the right edge is 109, so the right strip covers 108 and 109. Top
        // and bottom edges are not collected.
        sides.push_back({bevel, QStringLiteral("left edge"), QRect(frame.left(), frame.top(), 2, frame.height())});
        sides.push_back({bevel, QStringLiteral("right edge"), QRect(frame.right() - 1, frame.top(), 2, frame.height())});
    }
    return sides;
}

void CheckWindow(QWidget* window)
{
    ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
    std::vector<Word> words = CheckFitAndCollectWords(window);
    // Without a single word the overlap loop would have nothing to compare and the test would pass
    // without checking anything.
    EXPECT_FALSE(words.empty());
    for (const Word& side : FrameSides(window))
        words.push_back(side);
    // Starting j after i compares each pair once and no word with itself.
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            // Two texts side by side need a free pixel between them.
            if (words[i].owner != words[j].owner) {
                // Both rectangles grow by one pixel to the right, so the order of the pair does
                // not matter. A word ending at x 49 clashes with one starting at 50, but not with
                // one starting at 51.
                EXPECT_FALSE(words[i].rect.adjusted(0, 0, 1, 0).intersects(words[j].rect.adjusted(0, 0, 1, 0)))
                    << Describe(words[i].owner, words[i].text) << " overlaps " << Describe(words[j].owner, words[j].text)
                    << " at x " << words[i].rect.left() << ".." << words[i].rect.right() << " and "
                    << words[j].rect.left() << ".." << words[j].rect.right();
            }
        }
    }
}

// Declared ahead because the state's function takes the fixture, while the fixture uses the state
// as its parameter type.
class LayoutTable;
struct WindowState {
    const char* name;
    // Brings the started program into the state and returns the window to measure, which need not
    // be the main one.
    QWidget* (*enter)(LayoutTable&);
};

class LayoutTable : public FormFixture, public ::testing::WithParamInterface<WindowState> {
public:
    // Public, because the functions in the table of states are not members of the fixture and get
    // only a reference to it.
    TForm1& Form() { return *form; }
    void Begin(std::initializer_list<int> topics) { StartTest(topics); }
    // Answers the first work wrongly and ends the test.
    void EndEarly()
    {
        Answer(QStringLiteral("nevím"));
        form->BitBtn4->click();
        ASSERT_TRUE(form->testEvaluated);
    }

protected:
    void StartOnTheShippedDatabase()
    {
        QFile shipped(QStringLiteral(VERZANT_SHIPPED_DATABASE));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        // The program gets a copy in the test's folder, which has to be there before the start.
        // The length is passed explicitly, so the copy does not end at a zero byte.
        folder.Write("verzant.ini", std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        Start();
    }
};

// Mode and clock are set before the test begins. The clock's handler is then called directly, so
// there is no waiting for a real tick.
QWidget* RunningTest(LayoutTable& table, bool realMode)
{
    TForm1& form = table.Form();
    (realMode ? form.Reln1 : form.Klasick1)->trigger();
    form.pouzivat_cas->setChecked(true);
    table.Begin({1, 2, 3});
    // The clock's first tick shows the time left.
    form.Timer1Timer(form.Timer1);
    return &form;
}

// Also the first step of the states that need a finished test; they ignore the window returned
// here and return their own.
QWidget* EvaluatedTest(LayoutTable& table)
{
    table.Begin({1});
    table.EndEarly();
    return &table.Form();
}

const WindowState kStates[] = {
    {"StartView", [](LayoutTable& table) -> QWidget* { return &table.Form(); }},
    {"ChangeTopicsView",
     [](LayoutTable& table) -> QWidget* {
         EvaluatedTest(table);
         table.Form().zmenit_okruhy1->trigger();
         return &table.Form();
     }},
    {"RunningClassicTest", [](LayoutTable& table) { return RunningTest(table, false); }},
    {"RunningRealTest", [](LayoutTable& table) { return RunningTest(table, true); }},
    {"EvaluatedTest", EvaluatedTest},
    {"Results",
     [](LayoutTable& table) -> QWidget* {
         EvaluatedTest(table);
         table.Form().Button2->click();
         return table.Form().resultsWindow();
     }},
    {"Help",
     [](LayoutTable& table) -> QWidget* {
         table.Form().BitBtn2->click();
         return table.Form().findChild<TForm2*>();
     }},
    {"About",
     [](LayoutTable& table) -> QWidget* {
         table.Form().Oprogramu1->trigger();
         return table.Form().aboutWindow();
     }},
    {"History",
     [](LayoutTable& table) -> QWidget* {
         EvaluatedTest(table);
         table.Form().MojeVysledky1->trigger();
         return table.Form().historyWindow();
     }},
    {"AboutOfABuildWithAWebSite",
     [](LayoutTable& table) -> QWidget* {
         auto* about = new TForm4(&table.Form(), AboutState{},
                                  AboutLinksFor(QStringLiteral("https://verzant.cz"), PlacesOnThisMachine()));
         about->show();
         return about;
     }},
    {"AboutWithTheDatesOfTheCLocale",
     [](LayoutTable& table) -> QWidget* {
         TForm4* about = table.Form().aboutWindow();
         about->ShowDates(QStringLiteral("16 Dec 2026"), QStringLiteral("16 Dec 2026"));
         table.Form().Oprogramu1->trigger();
         return about;
     }},
};

TEST_P(LayoutTable, TextsFitAndDoNotOverlap)
{
    StartOnTheShippedDatabase();
    QWidget* window = GetParam().enter(*this);
    ASSERT_NE(window, nullptr);
    // Measuring waits until the window is really on screen; a timeout ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CheckWindow(window);
}

// The state's name becomes part of the test's name, so names in the table must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTable, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<WindowState>& info) { return std::string(info.param.name); });

} // namespace

namespace {
using CountPanelLayoutTest = FormFixture;

// A topic of a thousand works has a count wider than the count panel's 25
// pixels, and with two topics the last count reaches below the panel's 17
// pixels a topic: the panel grows, to the left and down, to show them whole.
TEST_F(CountPanelLayoutTest, CountsAreNotCutByThePanel)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1000, 1)}, {"Okruh 2", NumberedWorks(5, 1001)}});
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    CheckWindow(form.get());
    EXPECT_GT(form->countPanel->width(), 25);
    EXPECT_EQ(form->countPanel->geometry().right(), 330 + 25 - 1);
}

using WindowShapeTest = FormFixture;

// The window manager frames the window only once it is shown; the rounded
// shape restored at start must then be the one the menu gives.
TEST_F(WindowShapeTest, RoundedShapeAtStartIsTheMenusShape)
{
    WriteDatabase({{"Okruh", NumberedWorks(2)}});
    // The setting has to be on disk before the start for the shape to be restored from it.
    WriteFile("config.ini", "[Zaobleni]\npouzivat=1\n");
    Start();
    const QRegion atStart = form->mask();
    // An empty mask means a plain window. Without this check, the final comparison could succeed
    // with no rounding at all.
    ASSERT_FALSE(atStart.isEmpty());
    // The action toggles: the first trigger removes the restored shape, the second builds it again
    // through the menu, now with the window already shown.
    form->Rounded->trigger();
    EXPECT_TRUE(form->mask().isEmpty());
    form->Rounded->trigger();
    EXPECT_EQ(form->mask(), atStart);
}
} // namespace
