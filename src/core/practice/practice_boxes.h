// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Leitner boxes kept in the history database, one row per user and title
// in the table `boxes`. The history creates the table; these functions fill
// and read it on the connection they are given.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

class QSqlDatabase;

#include "history/history_store.h"


namespace verzant::practice {

// A statement on the boxes table failed; the text is the database's reason.
class BoxesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Moves the box of every work of an evaluated test by its outcome, as on
// `today`. Meant to run inside the transaction that records the test. Throws
// BoxesError.
void RecordBoxes(const QSqlDatabase& db, const history::FinishedTest& test, const QDate& today);

// The record step that moves the boxes of every test recorded, as on Today().
history::HistoryStore::RecordStep BoxesStep();

// The user's titles due on `today` or before, the ones due longest first.
QStringList DueTitles(const QSqlDatabase& db, const QString& userName, const QDate& today);

// Takes the given titles out of the user's boxes (works gone from the works
// database). Throws BoxesError.
void RemoveBoxes(const QSqlDatabase& db, const QString& userName, const QStringList& titles);

inline constexpr int kDaysAhead = 7;

struct BoxesOverview {
    std::array<int, 5> inBox{};         // works in box 1 .. 5
    std::array<int, kDaysAhead> due{};  // due today (and overdue), tomorrow, ... in 6 days
};
BoxesOverview ReadBoxesOverview(const QSqlDatabase& db, const QString& userName, const QDate& today);

} // namespace verzant::practice
