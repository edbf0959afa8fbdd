// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/graf_uspesnosti.h"

#include <memory>
#include <vector>

class QAbstractItemModel;
class QTextDocument;

// The history on paper: the success chart (drawn by the window's own chart
// code), the table of tests and the works missed most often, each table with
// the columns and rows the window shows, a cell's whole text where the window
// shortens it.
std::unique_ptr<QTextDocument> HistoryDocument(const std::vector<verzant::charts::SuccessPoint>& points,
                                               const QAbstractItemModel& tests, const QAbstractItemModel& missed);
