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
#include <functional>
#include <utility>

// Runs an action once, as soon as the window's first frame is on the screen:
// for work the first frame does not need. Header only: the bare-window floor
// program in bench/ uses it without the rest of the program.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> action)
        : QObject(window), action_(std::move(action))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the frame is painted and handed to the window system first.
            QTimer::singleShot(0, this, [this] {
                action_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> action_;
};

// Ends the process once the window's first frame is on the screen, to time
// the start-up from outside: at once, without the usual end of the program
// (no settings are written).
inline void QuitAfterFirstFrame(QWidget* window)
{
    new AfterFirstFrame(window, [] {
        QGuiApplication::sync(); // until the window system has the frame
        std::_Exit(0);
    });
}
