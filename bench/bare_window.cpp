// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: a Qt Widgets program that shows one
// empty main window and ends after its first frame, as
// `verzant --quit-after-show` does. With "text" as its argument the window
// shows one line of Czech text as well, so that the floor pays for Qt's
// fonts as every window with a caption does.
#include "platform/first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(536, 364);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Vyberte okruhy ke zkoušení:"), &window);
        label->move(88, 80);
        label->adjustSize();
    }
    QuitAfterFirstFrame(&window);
    window.show();
    return app.exec();
}
