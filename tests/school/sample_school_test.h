// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A valid finished test of 20 timed works as the program sends it, for the
// school tests and the sending processes they start.

#include "engine/grading.h"
#include "history/finished_test.h"

#include <QUuid>

// Builds one finished test whose totals, percentage, grade and list of 20 works agree with each
// other, because the server refuses a grade that does not fit the number of good answers. The
// caller picks the user, the end time and the number of good answers, which has to lie between 0
// and 20, as bad is 20 minus it. Each call makes a new id, so two calls give two different tests.
inline verzant::history::FinishedTest SampleTest(const QString& userName, int good, const QDateTime& ended)
{
    using namespace verzant::history;
    FinishedTest test;
    test.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test.started = ended.addSecs(-280);
    test.ended = ended;
    test.userName = userName;
    test.databasePath = QStringLiteral("/usr/share/verzant/verzant.ini");
    test.databaseRecords = 1200;
    test.mode = TestMode::Classic;
    test.clockOn = true;
    test.topics = {QStringLiteral("Antická literatura"), QStringLiteral("Česká literatura 20. století")};
    test.worksInTest = 20;
    test.good = good;
    test.bad = 20 - good;
    test.percentage = verzant::PercentText(good, 20);
    test.grade = verzant::GradeFor(good);
    // With good = 12, works 1 to 12 name their author and works 13 to 20 answer "Nevím".
    for (int number = 1; number <= 20; ++number) {
        const bool right = number <= good;
        test.works.push_back({.number = number,
                              .title = QStringLiteral("Dílo %1").arg(number),
                              .surname = right ? QStringLiteral("Autor%1").arg(number) : QStringLiteral("Nevím"),
                              .firstName = {},
                              .outcome = right ? WorkOutcome::Good : WorkOutcome::Wrong,
                              .correctAuthors = QStringLiteral("Autor%1").arg(number)});
    }
    return test;
}
