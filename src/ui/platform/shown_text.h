// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QListWidget;

// Texts from the works database may be of any length. A control lays out the
// whole of what it is given, so a title of megabytes would hold the window
// for seconds: controls show at most this many characters of a text, far
// more than any of them has room for, while the text itself stays whole
// wherever it is compared or stored.
inline constexpr qsizetype kMaxShownCharacters = 1000;

// The text as a control shows it: cut after kMaxShownCharacters, with "…".
QString ShownText(const QString& text);

// The list shows each item's text through ShownText; the items keep theirs.
void ShowItemsShortened(QListWidget* list);
