// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

// Ends the process once the window's first frame is on the screen, to time
// the start-up from outside: at once, without the usual end of the program
// (no settings are written). Header only: the bare-window floor program in
// bench/ uses the same code without the rest of the program.
class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the frame is painted and handed to the window system
            // first; sync waits until the window system has it.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                QGuiApplication::sync();
                std::_Exit(0);
            });
        }
        return false;
    }
};
