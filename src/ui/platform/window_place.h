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

// Shrinks a top-level window not shown yet, with room for the window
// manager's frame, so that it fits the available part of its screen (a
// window laid out for 100 % leaves a 1366x768 screen at 150 %).
void FitOnScreen(QWidget* window);
