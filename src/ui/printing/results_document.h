// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_window/results_lines.h"

#include <memory>

class QTextDocument;

// The results of a test on paper: the date, the mode, the topics, the counts
// with the percentage and the grade, then the wrong answers and the skipped
// works, whole, as the results window lists them; the student's name above.
std::unique_ptr<QTextDocument> ResultsDocument(const ResultsLines& lines, const QString& student);

// "vysledky-novakova-2026-05-04.pdf", after the student and the test's date.
QString ResultsPdfName(const ResultsLines& lines, const QString& student);
