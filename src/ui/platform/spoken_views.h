// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAbstractItemView;
class QPlainTextEdit;
class QTextEdit;

// Orca 43 over Qt 6.4 does not read the row a list or table lands on, skips
// the first row on the first Down, says nothing of a list of one row, and
// reads a read-only text by its last line only. These make the views say
// each row and each line themselves, as it is reached.

// The view lands on its first row when it gets the focus without a current
// row, and says the current row when it gets the focus, when the row changes,
// and when Up, Down, Home, End or a page key leaves it where it was (a list
// of one row, its ends). A table's row is said as "heading: value" pairs.
void SpeakRows(QAbstractItemView* view);

// The text takes a caret the keyboard moves though it cannot be changed, and
// says the line the caret is on when it gets the focus and whenever Up,
// Down, Home, End, Ctrl+Home, Ctrl+End or a page key is pressed.
void SpeakCaretLines(QPlainTextEdit* text);
void SpeakCaretLines(QTextEdit* text);

// What SpeakRows says for the current row of the view (empty without one).
QString SpokenRow(const QAbstractItemView* view);
