// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/graf_uspesnosti.h"
#include "printing/page_layout.h"

#include <optional>
#include <vector>

class QAbstractItemModel;
class QWidget;

// The history on paper: whose it is, the success chart (drawn by the
// window's own chart code), the table of tests and the works missed most
// often, each table with the columns and rows the models hold, a cell's whole
// text where the window shortens it. The rows are copied compactly, so the
// print-out can be painted on a worker thread; latestTests keeps only the
// first rows (the newest when the rows are newest first), -1 keeps all.
printing::Printout HistoryPrintout(const std::vector<verzant::charts::SuccessPoint>& points,
                                   const QAbstractItemModel& tests, const QAbstractItemModel& missed,
                                   const QString& student, int latestTests = -1);

// With many tests, asks whether to print only the latest ones: how many rows
// to print (all of them without asking when there are few), nothing when the
// user gives up.
std::optional<int> AskHowManyTests(QWidget* parent, int tests);
