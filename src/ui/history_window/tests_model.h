// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/history_store.h"

#include <QAbstractTableModel>
#include <vector>

// The tests of the history window's table: date and time, mode, good / bad,
// percentage, grade, duration and topics (last, the one column that may be
// cut); sorted by any column, a view's selection and current row moving
// with their tests.
class TestsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { Started, Mode, GoodBad, Percentage, Grade, Duration, Topics, ColumnCount };

    // The tests newest first, as the history lists them.
    void SetTests(std::vector<verzant::history::TestSummary> tests);
    // The tests in the history's order, whatever the rows' order.
    std::vector<verzant::history::TestSummary> TestsNewestFirst() const;
    const verzant::history::TestSummary& TestAt(int row) const { return tests_[static_cast<std::size_t>(row)]; }
    // The row of the test with the id; -1 when there is none.
    int RowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<verzant::history::TestSummary> tests_;
    std::vector<int> newerFirst_; // each row's place in the history's order, 0 the newest
};

// "klasický", "reálný", "procvičování".
QString ModeText(verzant::history::TestMode mode);
// "dobře", "chybné křestní jméno", "špatně", "přeskočeno", "nezodpovězeno".
QString OutcomeText(verzant::history::WorkOutcome outcome);
// The topics as the table's cell shows them: cut after 40 characters.
QString ShortTopics(const QString& topics);
// "m:ss"
QString DurationText(const verzant::history::TestSummary& test);
