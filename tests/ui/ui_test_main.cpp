// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pinned_folders.h"
#include "platform/application.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window tests build real windows on the offscreen platform.
int main(int argc, char** argv)
{
    PinUserFolders();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    VerzantApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
