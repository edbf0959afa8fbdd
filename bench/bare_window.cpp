// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: a Qt Widgets program that shows one
// empty main window and ends after its first frame, as
// `verzant --quit-after-show` does.
#include "platform/first_frame.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(536, 364);
    QuitAfterFirstFrame(&window);
    window.show();
    return app.exec();
}
