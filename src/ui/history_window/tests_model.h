// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"

#include <QAbstractTableModel>
#include <vector>

// The tests of the history window's table: date and time, mode, topics,
// good / bad, percentage, grade and duration; sorted by any column.
class TestsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { Started, Mode, Topics, GoodBad, Percentage, Grade, Duration, ColumnCount };

    void SetTests(std::vector<verzant::history::FinishedTest> tests);
    const verzant::history::FinishedTest& TestAt(int row) const { return tests_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<verzant::history::FinishedTest> tests_;
};

// "klasický", "reálný", "procvičování".
QString ModeText(verzant::history::TestMode mode);
// "dobře", "chybné křestní jméno", "špatně", "přeskočeno", "nezodpovězeno".
QString OutcomeText(verzant::history::WorkOutcome outcome);
// The topics as the table's cell shows them: cut after 40 characters.
QString ShortTopics(const QStringList& topics);
// "m:ss"
QString DurationText(const verzant::history::FinishedTest& test);
