// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"

#include <QDateTime>
#include <QTimeZone>

namespace verzant::history {

// A finished test told apart by `index`: its id, an hour later start for
// every index, and `works` answers ("Dílo 1" ...), every third one missed.
inline FinishedTest SampleTest(int index, TestMode mode, TestEnd end, int works = 0)
{
    FinishedTest test;
    test.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(index, 12, 10, QLatin1Char('0'));
    test.started = QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc()).addSecs(3600LL * index);
    test.ended = test.started.addSecs(301);
    test.userName = QStringLiteral("žák");
    test.databasePath = QStringLiteral("/home/žák/verzant.ini");
    test.databaseRecords = 850;
    test.mode = mode;
    test.clockOn = index % 2 == 1;
    test.topics = {QStringLiteral("Antická literatura"), QStringLiteral("Česká literatura 19. století")};
    test.worksInTest = 20;
    test.good = index % 21;
    test.bad = 20 - test.good;
    test.skipped = index % 3;
    test.percentage = QStringLiteral("%1 %").arg(test.good * 5.0, 0, 'f', 1);
    test.grade = 1 + index % 5;
    test.end = end;
    for (int n = 1; n <= works; ++n) {
        const bool missed = n % 3 == 0;
        test.works.push_back(WorkAnswer{n, QStringLiteral("Dílo %1").arg(n), missed ? QStringLiteral("Nový") : QStringLiteral("Čapek"),
                                        QStringLiteral("Karel"), missed ? WorkOutcome::Wrong : WorkOutcome::Good,
                                        QStringLiteral("Čapek Karel")});
    }
    return test;
}

} // namespace verzant::history
