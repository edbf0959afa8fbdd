// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>
#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;
class QWidget;

// Which column takes the room the others leave.
enum class StretchedColumn { First, Last };

// A table the user reads and chooses one row of: no editing, whole rows,
// one at a time, no row numbers, Tab leaving it for the next control, and
// each row said as the arrows reach it.
QTableWidget* MakeReadOnlyTable(QWidget* parent, const char* name, const QStringList& headers,
                                const QString& spokenName, StretchedColumn stretched);

// While it lives, the table's cells change without the columns fitted to
// their contents being measured again for each cell: once the table is
// shown, Qt measures such a column over its rows at every changed cell, a
// pass over the table per cell. They are measured once at the end.
class TableRefill {
public:
    explicit TableRefill(QTableWidget* table);
    ~TableRefill();
    TableRefill(const TableRefill&) = delete;
    TableRefill& operator=(const TableRefill&) = delete;

private:
    QHeaderView* header_;
    std::vector<int> fitted_;
};
