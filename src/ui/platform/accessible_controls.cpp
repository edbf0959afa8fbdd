// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the controls tell a screen reader, and the link labels' keyboard.
#include "platform/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// A link label announced as a link whose default action opens it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    // The caption on the screen goes out as the value, because the name is the separate spoken one
    // that setLink gives. The other kinds come from the base class.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const TLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        // The press action comes first in the list; the actions of a plain widget follow it.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // A press from a screen reader emits the same Click signal as the mouse and the keyboard,
        // so whoever handles the link needs no second path.
        if (action == pressAction())
            Q_EMIT static_cast<TLabel*>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A panel that shows a caption is read as text; one that holds controls is
// a plain pane, or a named list when its children are the list's lines.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

    // Asked each time: a panel may start showing a caption after a screen
    // reader first saw it.
    QAccessible::Role role() const override
    {
        // TPanel::setText makes the panel Text and setSpokenAsList makes it List; a Pane leaves
        // the switch and gets the role below it.
        switch (static_cast<const TPanel*>(widget())->spokenAs()) {
        case TPanel::SpokenAs::Text: return QAccessible::StaticText;
        case TPanel::SpokenAs::List: return QAccessible::List;
        case TPanel::SpokenAs::Pane: break;
        }
        return QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* panel = static_cast<const TPanel*>(widget());
        // Only a panel read as text is named by its own caption. A list or a pane answers with its
        // accessible name through the base class, so a list keeps the name given to
        // setSpokenAsList.
        if (kind == QAccessible::Name && role() == QAccessible::StaticText)
            return panel->text();
        return QAccessibleWidget::text(kind);
    }
};

// A line of a panel spoken as a list.
class ListLineAccessible : public QAccessibleWidget {
public:
    // Only the role is special here. It belongs with the List role that PanelAccessible gives the
    // parent panel.
    explicit ListLineAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::ListItem) {}
};

// A pane whose children a screen reader finds only while they show: not
// under a panel that covers them, nor a label still holding its placeholder.
class VisiblePaneAccessible : public QAccessibleWidget {
public:
    explicit VisiblePaneAccessible(QWidget* pane) : QAccessibleWidget(pane) {}

    // The count, the child at an index, the index of a child and the hit test all start from
    // shown(), which is worked out anew at each call. They agree as long as no child is shown,
    // hidden, covered or renamed between the calls.
    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shown();
        // The index may come from an earlier count, and the list may have become shorter since
        // then.
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A null interface, or one whose object is not a widget, turns into a null pointer here.
        // The list holds no null, so the answer is then -1.
        return static_cast<int>(shown().indexOf(qobject_cast<QWidget*>(child ? child->object() : nullptr)));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The topmost child first, as on the screen.
        const QList<QWidget*> children = shown();
        // The child list runs from the bottom of the stack to the top, so it is walked backwards.
        // The coordinates are those of the screen, as is the rectangle of each child's interface.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if (QAccessibleInterface* child = QAccessible::queryAccessibleInterface(*it);
                child && child->rect().contains(x, y))
                return child;
        return nullptr;
    }

private:
    // Filters the pane's direct children and keeps their stacking order, on which childAt relies.
    // Deeper widgets are left to the interfaces of the children that hold them.
    QList<QWidget*> shown() const
    {
        const QList<QWidget*> children = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QList<QWidget*> result;
        for (qsizetype i = 0; i < children.size(); ++i) {
            QWidget* child = children.at(i);
            // A window with this pane as its parent lies outside it on the screen. isHidden asks
            // about the child's own state, so a child does not drop out merely because an ancestor
            // has been hidden.
            if (child->isWindow() || child->isHidden())
                continue;
            // A label counts as unfilled when its text is blank or equals its object name: one
            // named "Label1" that shows "Label1" is left out.
            if (auto* label = qobject_cast<TLabel*>(child);
                label && (label->text().trimmed().isEmpty() || label->text() == label->objectName()))
                continue;
            // Children later in the list are stacked above.
            const bool covered = std::any_of(children.begin() + i + 1, children.end(), [child](QWidget* above) {
                // Both rectangles are in the pane's coordinates, and the panel must contain the
                // child entirely. A panel at 0,0 of 200 x 100 covers a 50 x 20 child at 10,10 but
                // not one at 180,10, which sticks out on the right.
                return qobject_cast<TPanel*>(above) && !above->isHidden() &&
                       above->geometry().contains(child->geometry());
            });
            if (!covered)
                result << child;
        }
        return result;
    }
};

// A menu item of a command or an option. Orca 43 says the state of a Qt 6.4
// menu item only when it is checked, so an unchecked option sounded like a
// command: its description says it. The name is the caption without its
// access mark and its trailing spaces.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    // Either the action or the menu may be destroyed while this interface still exists, so the
    // methods that need both ask here first.
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // actionGeometry is relative to the menu, while a screen reader expects screen
        // coordinates; only the corner needs mapping, the size stays.
        const QRect place = menu_->actionGeometry(action_);
        return {menu_->mapToGlobal(place.topLeft()), place.size()};
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!action_)
            return {};
        switch (kind) {
        case QAccessible::Name: {
            QString name = action_->text();
            // After a removal the next character slides into place i and the loop steps over it.
            // "&Save" becomes "Save"; in "A && B" the first mark goes at index 2, the second moves
            // there and is passed over, which gives "A & B".
            for (qsizetype i = 0; i < name.size(); ++i)
                if (name[i] == u'&')
                    name.remove(i, 1); // "&&" leaves one "&"
            return name.trimmed();
        }
        case QAccessible::Description:
            // Only an option that is not checked gets a description. A checked one is announced by
            // its state, and a command has nothing to say.
            return action_->isCheckable() && !action_->isChecked() ? QStringLiteral("nezaškrtnuto") : QString();
        case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.disabled = !action_->isEnabled();
        // An item that is visible in itself still cannot be seen while its menu is closed.
        state.invisible = !action_->isVisible() || !menu_->isVisible();
        // The menu's highlighted item is reported as both focused and selected, so the two flags
        // move together.
        state.focused = state.selected = menu_->activeAction() == action_;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the action interface is a second base class with its own address
        // inside the object, and the caller gets the result as a bare void pointer.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // Both names lead to the same step in doAction, for triggering a checkable action also toggles
    // it.
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && action_->isEnabled() && (name == pressAction() || name == toggleAction())) {
            // trigger() does not close a menu, so it is closed here, and before the action runs: a
            // dialog opened by the handler would otherwise meet a popup that still holds the mouse
            // and keyboard.
            menu_->hide();
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The interface owns neither object. The guarded pointers become null when Qt destroys the
    // action or the menu.
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// Separators and submenus keep Qt's own presentation.
QAccessibleInterface* MenuItemOf(QObject* object)
{
    // The factory calls this only for the class name QAction, which is what the cast relies on.
    auto* action = static_cast<QAction*>(object);
    if (action->isSeparator() || action->menu())
        return nullptr;
    // The first menu found among the action's owners becomes the parent. An action that sits in no
    // menu, such as one only on a window, gets null and is left to Qt.
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return new MenuItemAccessible(action, menu);
    return nullptr;
}

// An entry field of one line: its text, caret and selection as a screen
// reader asks for them, the line being always the whole text.
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each interface is a separate base class, so each needs its own cast before it becomes a
        // void pointer. Anything else is asked of the widget's interface.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        // The value goes through Shown(), so a hidden password does not leave the field by this
        // way.
        if (kind == QAccessible::Value)
            return Shown();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // A line edit has at most one selection, number 0. Any other index, or no selection,
        // leaves the empty range 0 to 0. The end is exclusive: four characters selected from 3
        // give 3 and 7.
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // With room for one selection only, adding one replaces the present one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    // Screen readers give a start and an end, the line edit wants a start and a length: 2 to 6
    // becomes 2 with length 4.
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        const QString all = Shown();
        // A negative or too large end means the end of the text, so 2 and -1 on seven characters
        // give the last five. The end is settled first because it is the upper bound for the
        // start.
        if (end < 0 || end > all.size())
            end = static_cast<int>(all.size());
        start = std::clamp(start, 0, end);
        return all.mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        // Finds the piece around the offset, then the piece around the character just before it.
        // In "ab cd" with words, offset 4 lies in 3 to 5, and the character at 2 leads to "ab ".
        // At the first piece the answer is empty at 0.
        const Piece piece = PieceAt(offset, boundary);
        return piece.start > 0 ? Cut(PieceAt(piece.start - 1, boundary), start, end) : Cut({0, 0}, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        // Works as textBeforeOffset does, but onwards: in "ab cd" the word at offset 0 ends at 3,
        // and the piece there is "cd". After the last piece the answer is empty and both offsets
        // equal the character count.
        const Piece piece = PieceAt(offset, boundary);
        return piece.end < characterCount() && piece.end > piece.start ? Cut(PieceAt(piece.end, boundary), start, end)
                                                                       : Cut({characterCount(), characterCount()}, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return Cut(PieceAt(offset, boundary), start, end);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics(edit()->font());
        const QString all = Shown();
        const QRect room = edit()->contentsRect();
        const int x = metrics.horizontalAdvance(all.left(offset));
        // The place after the last character has no glyph to measure, so it gets a width of one
        // pixel, much like a caret.
        const int width = offset < all.size() ? metrics.horizontalAdvance(all.at(offset)) : 1;
        const QRect local(room.left() + x, room.top(), width, room.height());
        return {edit()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override { return edit()->cursorPositionAt(edit()->mapFromGlobal(point)); }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without attributes, so the offset makes no difference.
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        Q_UNUSED(offset);
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    // An insertion replaces an empty range, and a deletion puts in an empty text; both thus share
    // the clamping in replaceText.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        // Starts from the real text and not from Shown(), because the result is written back: the
        // stars of a password would otherwise become the password.
        QString all = edit()->text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        // The end is held at or after the corrected start, so a reversed range such as 5 to 2
        // becomes empty at 5 and the text is inserted there.
        end = std::clamp(end, start, static_cast<int>(all.size()));
        edit()->setText(all.replace(start, end - start, text));
    }

private:
    // A half-open range: the end is the first offset outside it, and equal ends mean no text.
    struct Piece {
        int start;
        int end;
    };

    TEdit* edit() const { return static_cast<TEdit*>(widget()); }
    // A password is spoken as the stars it shows.
    QString Shown() const
    {
        // In the NoEcho mode the displayed text is empty, so the field then reports no characters
        // at all. Offsets into the text refer to this string.
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
    QString Cut(Piece piece, int* start, int* end) const
    {
        *start = piece.start;
        *end = piece.end;
        return Shown().mid(piece.start, piece.end - piece.start);
    }
    // The character, the word (with the spaces after it), or the whole line
    // around the offset.
    Piece PieceAt(int offset, QAccessible::TextBoundaryType boundary) const
    {
        const QString all = Shown();
        const int count = static_cast<int>(all.size());
        // An offset outside the text is moved to its nearest end, which keeps the character
        // lookups below within bounds.
        offset = std::clamp(offset, 0, count);
        switch (boundary) {
        case QAccessible::CharBoundary: return offset < count ? Piece{offset, offset + 1} : Piece{count, count};
        case QAccessible::WordBoundary: {
            int start = std::min(offset, count);
            // Walks back to a word's start: a non-space after a space. In "ab  cd" offset 3 is a
            // space, so it goes back to 0 and the piece is 0 to 4. Asking for start == count first
            // avoids reading past the text, and makes the end after a trailing space an empty
            // piece of its own.
            while (start > 0 && !(all.at(start - 1).isSpace() && (start == count || !all.at(start).isSpace())))
                --start;
            int end = start;
            while (end < count && !all.at(end).isSpace())
                ++end;
            while (end < count && all.at(end).isSpace())
                ++end;
            return {start, end};
        }
        // Lines, sentences, paragraphs and the like all mean the whole text in a field of one
        // line.
        default: return {0, count};
        }
    }
};

// SpeakVisibleChildrenOnly sets this dynamic property and the factory reads it, so both must use
// the same name.
const char* const kSpeaksVisibleOnly = "verzantSpeaksVisibleOnly";

// Qt calls this with the object's class name and then with the names of its base classes, until
// some factory returns an interface. Null passes the object on; a returned interface is kept and
// later deleted by Qt.
QAccessibleInterface* ControlsFactory(const QString& className, QObject* object)
{
    // The mark is tested before any class name, so a marked TPanel becomes a visible-only pane and
    // not a PanelAccessible. Actions pass through here too, hence the widget test before the cast.
    if (object->property(kSpeaksVisibleOnly).toBool() && object->isWidgetType())
        return new VisiblePaneAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TLabel")) {
        auto* label = static_cast<TLabel*>(object);
        // Being a link outranks being a line of a list. A label that is neither falls through to
        // null and gets Qt's presentation of a QLabel.
        if (label->isLink())
            return new LinkAccessible(label);
        auto* panel = qobject_cast<TPanel*>(label->parent());
        if (panel && panel->spokenAs() == TPanel::SpokenAs::List)
            return new ListLineAccessible(label);
    }
    if (className == QLatin1String("TPanel"))
        return new PanelAccessible(static_cast<TPanel*>(object));
    if (className == QLatin1String("TEdit"))
        return new EditAccessible(static_cast<TEdit*>(object));
    if (className == QLatin1String("QAction"))
        return MenuItemOf(object);
    return nullptr;
}

} // namespace

void InstallControlsAccessibility()
{
    // The static is initialized once, so any number of controls may call this and the factory is
    // still installed a single time. The comma supplies a value, as installFactory returns none.
    static const bool factoryInstalled = (QAccessible::installFactory(ControlsFactory), true);
    Q_UNUSED(factoryInstalled);
}

void SpeakVisibleChildrenOnly(QWidget* pane)
{
    InstallControlsAccessibility();
    // The mark must be in place before the old interface is dropped, since Qt keeps one interface
    // per object and the factory reads the mark only when a new one is built.
    pane->setProperty(kSpeaksVisibleOnly, true);
    if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(pane))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
}

void TLabel::setSpokenName(const QString& pattern)
{
    // The pattern is kept so that setCaption can fill it again. With "Saldo %1" and the caption "
    // 12 " the spoken name is "Saldo 12".
    spokenPattern_ = pattern;
    setAccessibleName(pattern.arg(text().trimmed()));
}

void TLabel::setLink(const QString& spokenName)
{
    InstallControlsAccessibility();
    // Set before the interface is dropped, so that one built afterwards already finds a link.
    link_ = true;
    // The label's first caption already made Qt build and keep a plain-label
    // interface; drop it so that the next query builds the link's.
    if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
    // A QLabel takes no focus by itself; without this, Tab would pass the link by and
    // keyPressEvent would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(spokenName);
}

void TLabel::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (link_ && opens && event->modifiers() == Qt::NoModifier) {
        Q_EMIT Click();
        // Returning without the base class leaves the event accepted. Otherwise Enter would travel
        // on to the parent, where a dialog may press its default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    // The label is painted first, so that the focus frame lies on top of it.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}
