// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The lines of the results window, collected from the first draw whether or
// not the window was ever built. Each line is kept whole; the window shows it
// shortened.
struct ResultsLines {
    QStringList wrongAnswers;
    QStringList skippedWorks;
    // An evaluated test missed some works, which can be practised at once.
    bool missesToRepeat = false;
};
