// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_generator.h"

#include "history/history_store.h"

#include <QSqlQuery>
#include <QTimeZone>

namespace verzant::bench {

namespace {
// A small generator of our own, so the same history comes out everywhere.
std::uint32_t Mix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
} // namespace

history::FinishedTest GeneratedTest(int index)
{
    using namespace history;
    static const QStringList topics{QStringLiteral("Antická literatura"), QStringLiteral("Středověk"),
                                    QStringLiteral("Renesance a humanismus"), QStringLiteral("Romantismus"),
                                    QStringLiteral("Realismus"), QStringLiteral("Česká literatura 20. století")};
    FinishedTest test;
    test.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(index, 12, 10, QLatin1Char('0'));
    test.started = QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc()).addDays(-index);
    test.ended = test.started.addSecs(240 + index % 60);
    test.userName = QStringLiteral("žák");
    test.databasePath = QStringLiteral("/home/žák/verzant/verzant.ini");
    test.databaseRecords = 1068;
    test.mode = index % 7 == 0 ? TestMode::Practice : (index % 3 == 0 ? TestMode::Real : TestMode::Classic);
    test.clockOn = index % 2 == 0;
    const auto seed = static_cast<std::uint32_t>(index);
    test.topics = {topics[int(Mix(seed) % 6)], topics[int(Mix(seed + 1) % 6)]};
    test.worksInTest = 20;
    test.end = TestEnd::LastWork;
    for (int n = 1; n <= 20; ++n) {
        const std::uint32_t r = Mix(seed * 64 + static_cast<std::uint32_t>(n));
        const WorkOutcome outcome = r % 3 != 0 ? WorkOutcome::Good
                                   : r % 4 == 0 ? WorkOutcome::Skipped
                                   : r % 4 == 1 ? WorkOutcome::FirstNameWrong
                                                : WorkOutcome::Wrong;
        test.works.push_back(WorkAnswer{n, QStringLiteral("Dílo č. %1 – Žluťoučký kůň").arg(r % 2000),
                                        outcome == WorkOutcome::Good ? QStringLiteral("Čapek") : QStringLiteral("Němcová"),
                                        QStringLiteral("Karel"), outcome, QStringLiteral("Čapek Karel")});
        test.good += outcome == WorkOutcome::Good ? 1 : 0;
        test.skipped += outcome == WorkOutcome::Skipped ? 1 : 0;
    }
    test.bad = 20 - test.good;
    test.percentage = QStringLiteral("%1 %").arg(test.good * 5.0, 0, 'f', 1);
    test.grade = test.good >= 18 ? 1 : test.good >= 16 ? 2 : test.good >= 14 ? 3 : test.good >= 12 ? 4 : 5;
    return test;
}

void GenerateHistory(const std::filesystem::path& file, int tests)
{
    history::HistoryStore store(file);
    // Nothing to lose while generating.
    QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    for (int index = tests - 1; index >= 0; --index)
        store.Record(GeneratedTest(index));
    QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace verzant::bench
