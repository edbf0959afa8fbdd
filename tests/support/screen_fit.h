// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

// CTest runs the window tests that use this at each scale factor on each
// screen (VERZANT_SCREEN_FIT set); run otherwise they skip.
inline bool ScreenFitRun()
{
    return !qEnvironmentVariableIsEmpty("VERZANT_SCREEN_FIT");
}

// Inside a scrolled page a control may lie outside the view: it is
// scrolled to, not cut.
inline bool InScrolledPage(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* node = widget->parentWidget(); node && node != window; node = node->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(node->parentWidget()); area && node == area->viewport())
            return true;
    return false;
}

// The shown window lies inside its screen's available geometry, and every
// visible control of it inside the screen and inside its parent.
inline void ExpectFits(QWidget* window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const std::string name = window->objectName().toStdString();
    const QRect free = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    EXPECT_TRUE(free.contains(outer)) << name << " at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                      << outer.height() << " on " << free.width() << "x" << free.height();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window || !control->isVisible() || InScrolledPage(control, window))
            continue;
        const std::string what =
            name + " " + control->objectName().toStdString() + " (" + control->metaObject()->className() + ")";
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(free.contains(onScreen)) << what << " leaves the screen";
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << what << " is cut by " << control->parentWidget()->objectName().toStdString();
    }
}
