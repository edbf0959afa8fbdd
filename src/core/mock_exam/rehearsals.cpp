// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam/rehearsals.h"

#include "mock_exam/exam_sheet.h"
#include "text/file_error.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace verzant::mock_exam {

namespace {

// Writes and reads the rows of mock_exams: BeginRehearsal inserts a row and returns its id,
// SaveRehearsal updates the row with that id, Rehearsals reads one user's rows and PastDraws
// reduces them to what DrawExamWork takes. Values are bound by position, so the bind calls have to
// follow the order of the question marks. A statement that fails to execute ends in Fail, which
// throws with the database's file name, a Czech verb for the action and the driver's own message.
[[noreturn]] void Fail(const QSqlDatabase& db, const char* action, const QSqlQuery& query)
{
    throw FileError(std::filesystem::path(QFile::encodeName(db.databaseName()).toStdString()),
                    std::string("nelze ") + action + " zkoušku nanečisto: " + query.lastError().text().toStdString() +
                        ".");
}

// UTC text of one fixed form sorts in order of time, which the ORDER BY in Rehearsals relies on.
QString TimeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate); }

// A null QString binds as NULL; every text column but `ended` is NOT NULL.
QString Text(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

QString BeginRehearsal(QSqlDatabase& db, const QString& userName, const ExamWork& work, const QDateTime& drawn,
                       const QDate& day)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO mock_exams (id, user_name, title, authors, drawn, day, parts_total) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(id);
    insert.addBindValue(Text(userName));
    insert.addBindValue(Text(work.title));
    insert.addBindValue(Text(work.authors));
    insert.addBindValue(TimeText(drawn));
    insert.addBindValue(day.toString(Qt::ISODate));
    // The size of the sheet is kept with the draw, so an old row still tells out of how many parts
    // it was counted.
    insert.addBindValue(kSheetParts);
    if (!insert.exec())
        Fail(db, "zapsat", insert);
    return id;
}

void SaveRehearsal(QSqlDatabase& db, const QString& id, const RehearsalProgress& progress,
                   const std::optional<QDateTime>& ended)
{
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE mock_exams SET parts = ?, preparation_seconds = ?, exam_seconds = ?, "
                                  "ended = ? WHERE id = ?"));
    // The keys are stored one to a line, so a key must not contain a line break.
    update.addBindValue(Text(progress.parts.join(u'\n')));
    update.addBindValue(progress.preparationSeconds);
    update.addBindValue(progress.examSeconds);
    // Without an end a typed null is bound and the column becomes NULL, also where an earlier save
    // had set it.
    update.addBindValue(ended ? QVariant(TimeText(*ended)) : QVariant(QMetaType(QMetaType::QString)));
    update.addBindValue(id);
    // An id that matches no row is no error in SQL: nothing is changed and nothing thrown.
    if (!update.exec())
        Fail(db, "zapsat", update);
}

std::vector<Rehearsal> Rehearsals(const QSqlDatabase& db, const QString& userName)
{
    QSqlQuery q(db);
    // The loop below only steps forward, so the driver need not keep rows already read.
    q.setForwardOnly(true);
    // Times are stored to the second; rowid settles the order of draws with equal times. The
    // columns are read below by their position in this list.
    q.prepare(QStringLiteral("SELECT id, title, authors, drawn, day, parts, parts_total, preparation_seconds, "
                             "exam_seconds, ended IS NOT NULL FROM mock_exams WHERE user_name = ? "
                             "ORDER BY drawn DESC, rowid DESC"));
    q.addBindValue(Text(userName));
    if (!q.exec())
        Fail(db, "číst", q);
    std::vector<Rehearsal> rehearsals;
    while (q.next()) {
        Rehearsal r;
        r.id = q.value(0).toString();
        r.title = q.value(1).toString();
        r.authors = q.value(2).toString();
        r.drawn = QDateTime::fromString(q.value(3).toString(), Qt::ISODate).toUTC();
        r.day = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        const QString parts = q.value(5).toString();
        // Splitting an empty text would give a list with one empty key instead of an empty list.
        if (!parts.isEmpty())
            r.parts = parts.split(u'\n');
        r.partsTotal = q.value(6).toInt();
        r.preparationSeconds = q.value(7).toInt();
        r.examSeconds = q.value(8).toInt();
        r.ended = q.value(9).toBool();
        rehearsals.push_back(std::move(r));
    }
    return rehearsals;
}

// ended becomes rehearsed: a rehearsal broken off still bars its title for that day but does not
// count as a rehearsal of it.
std::vector<PastDraw> PastDraws(const std::vector<Rehearsal>& rehearsals)
{
    std::vector<PastDraw> draws;
    draws.reserve(rehearsals.size());
    for (const Rehearsal& r : rehearsals)
        draws.push_back({r.title, r.day, r.ended});
    return draws;
}

} // namespace verzant::mock_exam
