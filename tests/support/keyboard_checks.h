// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

// The keyboard over a window: Tab visits each control once, each with a
// name a screen reader says, and comes round; no access letter stands for
// two things.

inline QString SpokenName(QWidget* widget)
{
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    return spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
}

// The letter after a single "&" of the caption, in lower case.
inline QChar AccessLetter(const QString& caption)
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

inline void ExpectTabGoesRound(QWidget* window)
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

inline void ExpectAccessLettersUnique(QWidget* window)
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

