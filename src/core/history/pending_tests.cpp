// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/pending_tests.h"

#include "history/history_store.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace verzant::history {

namespace {

QString TimeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QDateTime TimeFrom(const QJsonValue& value) { return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC(); }

QJsonObject ObjectOf(const FinishedTest& test)
{
    QJsonArray works;
    for (const WorkAnswer& work : test.works)
        works.append(QJsonObject{{QStringLiteral("number"), work.number},
                                 {QStringLiteral("title"), work.title},
                                 {QStringLiteral("surname"), work.surname},
                                 {QStringLiteral("first_name"), work.firstName},
                                 {QStringLiteral("outcome"), OutcomeName(work.outcome)},
                                 {QStringLiteral("correct_authors"), work.correctAuthors},
                                 {QStringLiteral("topic"), work.topic}});
    return QJsonObject{{QStringLiteral("id"), test.id},
                       {QStringLiteral("started"), TimeText(test.started)},
                       {QStringLiteral("ended"), TimeText(test.ended)},
                       {QStringLiteral("user_name"), test.userName},
                       {QStringLiteral("database_path"), test.databasePath},
                       {QStringLiteral("database_records"), test.databaseRecords},
                       {QStringLiteral("mode"), ModeName(test.mode)},
                       {QStringLiteral("clock_on"), test.clockOn},
                       {QStringLiteral("topics"), QJsonArray::fromStringList(test.topics)},
                       {QStringLiteral("works_in_test"), test.worksInTest},
                       {QStringLiteral("good"), test.good},
                       {QStringLiteral("bad"), test.bad},
                       {QStringLiteral("skipped"), test.skipped},
                       {QStringLiteral("percentage"), test.percentage},
                       {QStringLiteral("grade"), test.grade},
                       {QStringLiteral("ended_by"), EndName(test.end)},
                       {QStringLiteral("works"), works}};
}

std::optional<FinishedTest> TestOf(const QJsonObject& object)
{
    FinishedTest test;
    test.id = object.value(QStringLiteral("id")).toString();
    const auto mode = ModeFromName(object.value(QStringLiteral("mode")).toString());
    const auto end = EndFromName(object.value(QStringLiteral("ended_by")).toString());
    test.started = TimeFrom(object.value(QStringLiteral("started")));
    test.ended = TimeFrom(object.value(QStringLiteral("ended")));
    if (test.id.isEmpty() || !mode || !end || !test.started.isValid() || !test.ended.isValid())
        return std::nullopt;
    test.mode = *mode;
    test.end = *end;
    test.userName = object.value(QStringLiteral("user_name")).toString();
    test.databasePath = object.value(QStringLiteral("database_path")).toString();
    test.databaseRecords = object.value(QStringLiteral("database_records")).toInt();
    test.clockOn = object.value(QStringLiteral("clock_on")).toBool();
    for (const QJsonValue& topic : object.value(QStringLiteral("topics")).toArray())
        test.topics.append(topic.toString());
    test.worksInTest = object.value(QStringLiteral("works_in_test")).toInt();
    test.good = object.value(QStringLiteral("good")).toInt();
    test.bad = object.value(QStringLiteral("bad")).toInt();
    test.skipped = object.value(QStringLiteral("skipped")).toInt();
    test.percentage = object.value(QStringLiteral("percentage")).toString();
    test.grade = object.value(QStringLiteral("grade")).toInt();
    for (const QJsonValue& value : object.value(QStringLiteral("works")).toArray()) {
        const QJsonObject work = value.toObject();
        test.works.push_back(WorkAnswer{
            work.value(QStringLiteral("number")).toInt(), work.value(QStringLiteral("title")).toString(),
            work.value(QStringLiteral("surname")).toString(), work.value(QStringLiteral("first_name")).toString(),
            OutcomeFromName(work.value(QStringLiteral("outcome")).toString()).value_or(WorkOutcome::Wrong),
            work.value(QStringLiteral("correct_authors")).toString(), work.value(QStringLiteral("topic")).toString()});
    }
    return test;
}

} // namespace

QString PendingTestsFileName() { return QStringLiteral("historie-neulozene.json"); }

std::string PendingTestsBytes(const std::vector<FinishedTest>& tests)
{
    QJsonArray array;
    for (const FinishedTest& test : tests)
        array.append(ObjectOf(test));
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

std::vector<FinishedTest> PendingTestsFrom(std::string_view bytes)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    std::vector<FinishedTest> tests;
    for (const QJsonValue& value : document.array())
        if (auto test = TestOf(value.toObject()))
            tests.push_back(std::move(*test));
    return tests;
}

void RecordMissing(HistoryStore& store, const std::vector<FinishedTest>& tests)
{
    for (const FinishedTest& test : tests)
        if (!store.Test(test.id))
            store.Record(test);
}

} // namespace verzant::history
