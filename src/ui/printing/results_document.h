// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/page_layout.h"
#include "results_window/results_lines.h"

// The results of a test on paper: whose they are, the date, the mode, the
// topics, the counts with the percentage and the grade, then the wrong
// answers and the skipped works, whole, as the results window lists them.
printing::Printout ResultsPrintout(const ResultsLines& lines, const QString& student);

// "vysledky-novakova-2026-05-04.pdf", after the student and the test's date.
QString ResultsPdfName(const ResultsLines& lines, const QString& student);
