// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace verzant::school {

namespace {

QString UtcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

} // namespace

QByteArray SchoolPayload(const history::FinishedTest& test)
{
    QJsonArray works;
    for (const history::WorkAnswer& work : test.works) {
        works.append(QJsonObject{
            {QStringLiteral("number"), work.number},
            {QStringLiteral("title"), work.title},
            {QStringLiteral("surname"), work.surname},
            {QStringLiteral("first_name"), work.firstName},
            {QStringLiteral("outcome"), history::OutcomeName(work.outcome)},
            {QStringLiteral("correct_authors"), work.correctAuthors},
            {QStringLiteral("topic"), work.topic.isNull() ? QStringLiteral("") : work.topic},
        });
    }
    const QJsonObject payload{
        {QStringLiteral("version"), kPayloadVersion},
        {QStringLiteral("id"), test.id},
        {QStringLiteral("user_name"), test.userName},
        {QStringLiteral("started"), UtcText(test.started)},
        {QStringLiteral("ended"), UtcText(test.ended)},
        {QStringLiteral("database_path"), test.databasePath},
        {QStringLiteral("database_records"), test.databaseRecords},
        {QStringLiteral("mode"), history::ModeName(test.mode)},
        {QStringLiteral("clock_on"), test.clockOn},
        {QStringLiteral("topics"), QJsonArray::fromStringList(test.topics)},
        {QStringLiteral("works_in_test"), test.worksInTest},
        {QStringLiteral("good"), test.good},
        {QStringLiteral("bad"), test.bad},
        {QStringLiteral("skipped"), test.skipped},
        {QStringLiteral("percentage"), test.percentage},
        {QStringLiteral("grade"), test.grade},
        {QStringLiteral("end"), history::EndName(test.end)},
        {QStringLiteral("works"), works},
    };
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

} // namespace verzant::school
