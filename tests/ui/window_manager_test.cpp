// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real window manager (openbox on its own X server, see
// tests/support/under_openbox.sh): what the offscreen platform cannot show,
// where the keyboard goes when a window appears.
#include "form_fixture.h"

#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {
// Sends keys through the X server, to whichever window has the keyboard.
void OnTheServer(const QString& command, const QString& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {command, QStringLiteral("--delay"), QStringLiteral("50"), keys});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0);
}
} // namespace

using WindowManagerTest = FormFixture;

TEST_F(WindowManagerTest, AfterF2TheNextAnswerIsTypedIntoTheSurnameField)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager (run through under_openbox.sh)";
    WriteDatabase({{"Česká literatura", NumberedWorks(20)}});
    Start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 10000));
    StartTest({1});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return form->Edit2->hasFocus(); }, 5000));

    // The first F2 builds the window; the user types once it shows.
    OnTheServer(QStringLiteral("key"), QStringLiteral("F2"));
    TForm3* results = form->resultsWindow();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return results->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results, 10000));
    // Time for the window manager to hand the keyboard on, if it would.
    QTest::qWait(500);
    form->Edit2->clear();
    OnTheServer(QStringLiteral("type"), QStringLiteral("abc"));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return form->Edit2->text() == QLatin1String("abc"); }, 5000))
        << "the field holds \"" << form->Edit2->text().toStdString() << '"';
    // The results window covers none of the work and the fields.
    for (QWidget* control : {static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Edit2),
                             static_cast<QWidget*>(form->LabeledEdit1)}) {
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_FALSE(results->frameGeometry().intersects(onScreen)) << control->objectName().toStdString();
    }
    results->close();
    QTest::qWait(200);

    // F2 again on the closed window, every other time after a wrong answer,
    // typing at once while the program is still busy: xdotool holds this
    // process up as a slow machine would. Keys the server delivers while the
    // window manager focuses the window just mapped are lost to it, about one
    // time in three, so the window must be shown as one that takes no focus.
    for (int attempt = 1; attempt <= 16; ++attempt) {
        if (attempt % 2 == 0) {
            OnTheServer(QStringLiteral("type"), QStringLiteral("nikdo"));
            OnTheServer(QStringLiteral("key"), QStringLiteral("Return"));
            ASSERT_TRUE(QTest::qWaitFor([&]() { return form->Edit2->text().isEmpty(); }, 5000));
        }
        form->Edit2->clear();
        OnTheServer(QStringLiteral("key"), QStringLiteral("F2"));
        QCoreApplication::processEvents();
        OnTheServer(QStringLiteral("type"), QStringLiteral("abc"));
        ASSERT_TRUE(QTest::qWaitFor([&]() { return form->Edit2->text() == QLatin1String("abc"); }, 3000))
            << "F2 number " << attempt + 1 << ": the field holds \"" << form->Edit2->text().toStdString() << '"';
        ASSERT_TRUE(results->isVisible());
        results->close();
        QTest::qWait(200);
    }
}
