// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// Moves a top-level window where it covers none of the anchor window: to its
// right, left, below or above, the first side where the whole window fits on
// the anchor's screen. Where no side has room, it covers as little as it can
// of `keepFree` (in the anchor's coordinates).
void PlaceBeside(QWidget* window, const QWidget* anchor, const QRect& keepFree);

// Sizes a window to fit the available geometry of its screen (frame
// included, as far as it is known) and moves it inside: a window larger than
// the screen is made smaller, down to its minimum size. Call before showing.
void FitIntoScreen(QWidget* window);

// How much taller the window, frame included, is than its screen's available
// geometry; 0 when it fits.
int HeightBeyondScreen(const QWidget* window);
