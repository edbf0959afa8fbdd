// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/form_keys.h"

#include "platform/controls.h"
#include "platform/guarded.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QWidget>

namespace {
// A check box keeps Enter for the window's OK button.
QAbstractButton* FocusedButton()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* push = qobject_cast<QPushButton*>(focused))
        return push;
    return qobject_cast<QToolButton*>(focused);
}
} // namespace

FormKeys::FormKeys(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

void FormKeys::AddMenuShortcut(int key, QAction* item, std::vector<std::function<void()>> menuHandlers)
{
    shortcuts_.push_back({key, item, std::move(menuHandlers)});
}

bool FormKeys::PressButtonOfKind(int kind)
{
    for (TBitBtn* button : window_->findChildren<TBitBtn*>()) {
        // Buttons of the secondary windows, children of this one, are not ours.
        if (button->window() == window_ && static_cast<int>(button->kind()) == kind &&
            button->isVisibleTo(window_) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modifiers != Qt::NoModifier)
        return false;

    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* focused = FocusedButton(); focused && focused->window() == window_ && focused->isEnabled()) {
            focused->click();
            return true;
        }
        return PressButtonOfKind(static_cast<int>(TBitBtn::Kind::Ok));
    case Qt::Key_Escape:
        return PressButtonOfKind(static_cast<int>(TBitBtn::Kind::Cancel));
    default:
        break;
    }
    for (const MenuShortcut& shortcut : shortcuts_) {
        if (shortcut.key != key->key())
            continue;
        for (const auto& handler : shortcut.menuHandlers)
            RunGuarded(handler);
        if (shortcut.item->isEnabled() && shortcut.item->isVisible())
            shortcut.item->trigger();
        return true;
    }
    return false;
}

bool FocusNextWithin(QWidget* scope, bool next)
{
    QWidget* start = QApplication::focusWidget();
    if (!start || !scope->isAncestorOf(start))
        start = scope;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (scope->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            for (QWidget* parent = candidate->parentWidget(); parent != scope; parent = parent->parentWidget())
                if (auto* scroller = qobject_cast<QScrollArea*>(parent))
                    scroller->ensureWidgetVisible(candidate);
            return true;
        }
    } while (candidate != start);
    return false;
}

namespace {
class TabLeaver : public QObject {
public:
    explicit TabLeaver(QWidget* field) : QObject(field), field_(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier)
            return false;
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // The next control outside the field, its own parts passed over.
        QWidget* candidate = field_;
        do {
            candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
            const bool outside = candidate != field_ && !field_->isAncestorOf(candidate);
            if (outside && candidate->window() == field_->window() && (candidate->focusPolicy() & Qt::TabFocus) &&
                candidate->isVisible() && candidate->isEnabled()) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        } while (candidate != field_);
        return false;
    }

private:
    QWidget* field_;
};
} // namespace

void TabLeavesField(QWidget* field)
{
    new TabLeaver(field);
    // The field's inner line edit gets the keys first.
    for (QWidget* inner : field->findChildren<QWidget*>())
        new TabLeaver(inner);
}

void EscapeCloses(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void KeepFocusInView(QScrollArea* area)
{
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

void FocusWithFrame(QWidget* control)
{
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::OtherFocusReason);
}
