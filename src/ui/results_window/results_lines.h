// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <optional>

// What the main window showed of an evaluated test, for the print-out of
// its results: the counts as its labels show them.
struct ResultsSummary {
    QDateTime evaluated;
    QString mode;
    QStringList topics; // empty: the whole works database, which has no topics
    QString good;
    QString bad;
    QString percentage;
    QString grade;
};

// The lines of the results window, collected from the first draw whether or
// not the window was ever built. Each line is kept whole; the window shows it
// shortened.
struct ResultsLines {
    QStringList wrongAnswers;
    QStringList skippedWorks;
    // Wrong answers that the tolerant judging would have accepted, told
    // under the lists so that the student learns the form.
    QStringList formNotes;
    // An evaluated test missed some works, which can be practised at once.
    bool missesToRepeat = false;
    // Set at the evaluation; none while a test runs.
    std::optional<ResultsSummary> summary;
};

// The notes the lists hold beside the works: "(žádné špatné odpovědi)",
// "(žádná přeskočená díla)", and the end markers "---…---".
inline bool IsResultsNote(const QString& line)
{
    return line == QStringLiteral("(žádné špatné odpovědi)") || line == QStringLiteral("(žádná přeskočená díla)") ||
           (line.size() > 6 && line.startsWith(QStringLiteral("---")) && line.endsWith(QStringLiteral("---")));
}

// The lines of a list that name a work.
inline int CountWorkLines(const QStringList& lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const QString& line) {
        return !IsResultsNote(line);
    }));
}
