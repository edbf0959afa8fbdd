// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/exam_list_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace verzant::school {
namespace {

constexpr int kListPayloadVersion = 1;

// A work without a group or genre keeps the key with a null, so every work has the same five keys
// and "no group" cannot be taken for group 0.
QJsonObject WorkJson(const SentListWork& work)
{
    return {{QStringLiteral("title"), work.title},
            {QStringLiteral("authors"), work.authors},
            {QStringLiteral("group"), work.group ? QJsonValue(*work.group) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("genre"), work.genre.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(work.genre)},
            {QStringLiteral("topic"), work.topic}};
}

// Lenient on purpose of its callers: an absent key or one of another type reads as empty text, and
// an element that is not an object still gives a work with empty fields. The result thus has as
// many works as the array has elements, in the same order.
std::vector<SentListWork> WorksOf(const QJsonArray& array)
{
    std::vector<SentListWork> works;
    for (const QJsonValue& each : array) {
        const QJsonObject object = each.toObject();
        SentListWork work{.title = object[QStringLiteral("title")].toString(),
                          .authors = object[QStringLiteral("authors")].toString(),
                          .group = std::nullopt,
                          .genre = object[QStringLiteral("genre")].toString(),
                          .topic = object[QStringLiteral("topic")].toString()};
        // toInt gives 0 for a null or absent key, so without this test a work with no group would
        // come back in group 0.
        if (object[QStringLiteral("group")].isDouble())
            work.group = object[QStringLiteral("group")].toInt();
        works.push_back(std::move(work));
    }
    return works;
}

} // namespace

// The time is sent in UTC with milliseconds, so it does not depend on the student's time zone:
// 14:30 on 1 March 2026 in Prague goes as 2026-03-01T13:30:00.000Z.
QByteArray ExamListPayload(const SentExamList& list)
{
    QJsonArray works;
    for (const SentListWork& work : list.works)
        works.append(WorkJson(work));
    const QJsonObject object{{QStringLiteral("version"), kListPayloadVersion},
                             {QStringLiteral("user_name"), list.userName},
                             {QStringLiteral("changed"), list.changed.toUTC().toString(Qt::ISODateWithMs)},
                             {QStringLiteral("rules"), list.rules},
                             {QStringLiteral("complete"), list.complete},
                             {QStringLiteral("missing"), QJsonArray::fromStringList(list.missing)},
                             {QStringLiteral("works"), works}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Only text that is not a JSON object gives nullopt. Missing keys take defaults: empty text,
// false, no works, an invalid time. A time sent by ExamListPayload comes back in UTC, not in local
// time.
std::optional<SentExamList> ExamListFromPayload(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    SentExamList list;
    list.userName = object[QStringLiteral("user_name")].toString();
    list.changed = QDateTime::fromString(object[QStringLiteral("changed")].toString(), Qt::ISODateWithMs);
    list.rules = object[QStringLiteral("rules")].toString();
    list.complete = object[QStringLiteral("complete")].toBool();
    for (const QJsonValue& each : object[QStringLiteral("missing")].toArray())
        list.missing.append(each.toString());
    list.works = WorksOf(object[QStringLiteral("works")].toArray());
    return list;
}

// Takes the bare array, without the object around it. Text that does not parse, or is no array,
// gives no works and no error.
std::vector<SentListWork> ListWorksFromJson(const QByteArray& worksArray)
{
    return WorksOf(QJsonDocument::fromJson(worksArray).array());
}

} // namespace verzant::school
