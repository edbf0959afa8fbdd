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

// Turns finished tests into a JSON array and back, and writes those read back into a history
// store. JsonOf makes each object on the way out; on the way in PendingTestsFrom hands each array
// entry to TestOf, so the keys read there must match the ones JsonOf writes. RecordMissing then
// takes the tests and skips ids the store already holds.
QDateTime TimeFrom(const QJsonValue& value) { return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC(); }

std::optional<FinishedTest> TestOf(const QJsonObject& object)
{
    FinishedTest test;
    test.id = object.value(QStringLiteral("id")).toString();
    const auto mode = ModeFromName(object.value(QStringLiteral("mode")).toString());
    const auto end = EndFromName(object.value(QStringLiteral("end")).toString());
    test.started = TimeFrom(object.value(QStringLiteral("started")));
    test.ended = TimeFrom(object.value(QStringLiteral("ended")));
    // Without an id, a known mode and end, and two readable times the whole entry is dropped. A
    // missing or non-string time reaches here as an invalid QDateTime. The fields below are
    // lenient instead: a missing number becomes 0, a missing text an empty string.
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
    // Set only from a JSON number, so an entry without the key keeps the member's default rather
    // than becoming version 0.
    if (const QJsonValue version = object.value(QStringLiteral("database_version")); version.isDouble())
        test.databaseVersion = version.toInt();
    for (const QJsonValue& value : object.value(QStringLiteral("works")).toArray()) {
        const QJsonObject work = value.toObject();
        // An unknown outcome name counts as Wrong, so the work stays in the test. The test's good
        // and bad counts are read as stored, not recounted from the works.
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
        array.append(JsonOf(test));
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

std::vector<FinishedTest> PendingTestsFrom(std::string_view bytes)
{
    // Bytes that don't parse, or whose root is not an array, give an empty array below and so no
    // tests, without an error.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    std::vector<FinishedTest> tests;
    // An entry that is not an object becomes an empty one, which TestOf refuses for its empty id.
    // Of three entries with the second unreadable, the first and third are returned, in that
    // order.
    for (const QJsonValue& value : document.array())
        if (auto test = TestOf(value.toObject()))
            tests.push_back(std::move(*test));
    return tests;
}

void RecordMissing(HistoryStore& store, const std::vector<FinishedTest>& tests)
{
    // The id is looked up just before each write, so an id repeated in the list is recorded once.
    // If the third Record throws, the first two stay written, and a second call with the same list
    // passes over them.
    for (const FinishedTest& test : tests)
        if (!store.Test(test.id))
            store.Record(test);
}

} // namespace verzant::history
