// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "works_editing/works_checks.h"
#include "works_editing/works_document.h"

#include <QAbstractTableModel>
#include <map>
#include <utility>
#include <vector>

// The editor's rows: each topic shown, then its works shown (those the
// search found), with the problems of the last check at their rows.
class WorksTableModel : public QAbstractTableModel {
public:
    enum Column { Title, Authors, Genre, Group, Year, Problems, ColumnCount };

    WorksTableModel(const verzant::works_editing::WorksDocument& document, QObject* parent);

    // The works shown, in file order; with every topic when all are shown,
    // else only the topics of the works.
    void ShowWorks(const std::vector<verzant::works_editing::Place>& works, bool everyTopic);
    void SetProblems(const std::vector<verzant::works_editing::PlacedProblem>& problems);

    verzant::works_editing::Place PlaceAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    int RowOf(const verzant::works_editing::Place& place) const; // -1 when not shown
    // The problems at the place, one a line, "Chyba: …" or "Varování: …".
    QString ProblemsAt(const verzant::works_editing::Place& place) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Found {
        QStringList texts;
        bool error = false;
    };
    using Key = std::pair<int, int>;

    const verzant::works_editing::WorksDocument& document_;
    std::vector<verzant::works_editing::Place> rows_;
    std::map<Key, Found> problems_;
};

// "Čapek, Karel; Poláček, Karel" and back: the authors as the editor's field
// holds them (a surname alone without a comma).
QString AuthorsText(const std::vector<verzant::works_editing::Author>& authors);
std::vector<verzant::works_editing::Author> AuthorsFromText(const QString& text);
