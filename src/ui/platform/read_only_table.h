// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// Which column takes the room the others leave.
enum class StretchedColumn { First, Last };

// A table the user reads and chooses one row of: no editing, whole rows,
// one at a time, no row numbers, Tab leaving it for the next control, and
// each row said as the arrows reach it.
QTableWidget* MakeReadOnlyTable(QWidget* parent, const char* name, const QStringList& headers,
                                const QString& spokenName, StretchedColumn stretched);
