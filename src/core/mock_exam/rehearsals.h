// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rehearsals of the oral exam kept in the history file, one row a draw
// in the table `mock_exams` (the history creates it): the work, when it was
// drawn (UTC) and on which local day, the parts of the sheet covered, the
// time each clock ran, and when the rehearsal ended (NULL while it runs, or
// when the program ended in the middle of it).

#include "mock_exam/exam_draw.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QSqlDatabase;

namespace verzant::mock_exam {

struct Rehearsal {
    QString id;
    QString title;
    QString authors;
    QDateTime drawn; // UTC
    QDate day;       // the local day of the draw
    QStringList parts; // the keys of the sheet's parts covered (exam_sheet.h)
    int partsTotal = 0;
    int preparationSeconds = 0;
    int examSeconds = 0;
    bool ended = false;
};

// What a rehearsal has come to so far.
struct RehearsalProgress {
    QStringList parts;
    int preparationSeconds = 0;
    int examSeconds = 0;
};

// Keeps a new draw of `work` and returns its id. Throws verzant::FileError.
QString BeginRehearsal(QSqlDatabase& db, const QString& userName, const ExamWork& work, const QDateTime& drawn,
                       const QDate& day);
// Keeps how far the rehearsal has come; with `ended`, that it is over.
// Throws verzant::FileError.
void SaveRehearsal(QSqlDatabase& db, const QString& id, const RehearsalProgress& progress,
                   const std::optional<QDateTime>& ended);
// The user's rehearsals, the latest draw first. Throws verzant::FileError.
std::vector<Rehearsal> Rehearsals(const QSqlDatabase& db, const QString& userName);
// The same, as the draw reads them.
std::vector<PastDraw> PastDraws(const std::vector<Rehearsal>& rehearsals);

} // namespace verzant::mock_exam
