// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real window manager (openbox on its own X server, see
// tests/support/under_openbox.sh): what the offscreen platform cannot show,
// where the keyboard goes when a window appears.
#include "form_fixture.h"

#include "platform/controls.h"
#include "results_window/tform3.h"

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

    for (int attempt = 1; attempt <= 3; ++attempt) {
        OnTheServer(QStringLiteral("key"), QStringLiteral("F2"));
        TForm3* results = form->resultsWindow();
        ASSERT_TRUE(QTest::qWaitFor([&]() { return results->isVisible(); }, 10000)) << "attempt " << attempt;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(results, 10000)) << "attempt " << attempt;
        // Time for the window manager to hand the keyboard on, if it would.
        QTest::qWait(500);
        form->Edit2->clear();
        OnTheServer(QStringLiteral("type"), QStringLiteral("abc"));
        EXPECT_TRUE(QTest::qWaitFor([&]() { return form->Edit2->text() == QLatin1String("abc"); }, 5000))
            << "attempt " << attempt << ": the field holds \"" << form->Edit2->text().toStdString() << '"';
        // The results window covers none of the work and the fields.
        for (QWidget* control : {static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Edit2),
                                 static_cast<QWidget*>(form->LabeledEdit1)}) {
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            EXPECT_FALSE(results->frameGeometry().intersects(onScreen)) << control->objectName().toStdString();
        }

        results->close();
        QTest::qWait(200);
    }
}
