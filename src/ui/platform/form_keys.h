// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QScrollArea;
class QWidget;

// The keyboard of a window as its design expects it: Enter presses the focused
// push or flat button or else the window's OK button, Esc presses its cancel button
// (each only while visible and enabled), and a menu shortcut first runs the
// handlers of the menus above the item, then triggers the item if it is
// enabled.
class FormKeys : public QObject {
public:
    explicit FormKeys(QWidget* window);

    void AddMenuShortcut(int key, QAction* item, std::vector<std::function<void()>> menuHandlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuShortcut {
        int key;
        QAction* item;
        std::vector<std::function<void()>> menuHandlers;
    };

    bool PressButtonOfKind(int kind);

    QWidget* window_;
    std::vector<MenuShortcut> shortcuts_;
};

// Moves the focus to the next (or previous) control inside `scope` that Tab
// can reach, going round within it, and scrolls that control into view.
// Returns false when no control of the scope can take the focus.
bool FocusNextWithin(QWidget* scope, bool next);

// Tab and Shift+Tab leave the field for the next or previous control of its
// window, where a date field would take them to its day, month and year.
void TabLeavesField(QWidget* field);

// Esc closes the window, which has no cancel button of its own.
void EscapeCloses(QWidget* window);

// Whatever way a control inside the area gets the focus (Tab, an access
// key of its label, a click), the area scrolls it into view: Qt scrolls only
// for Tab.
void KeepFocusInView(QScrollArea* area);

// Gives the control the focus and shows its focus frame at once, as after a
// key, so that the keyboard user sees where the focus is.
void FocusWithFrame(QWidget* control);
