// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/finished_test.h"

#include <QJsonArray>

#include <array>
#include <utility>

namespace verzant::history {

namespace {

template <typename E, std::size_t N>
QString NameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [v, name] : names)
        if (v == value)
            return QString::fromLatin1(name);
    return {};
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, const char*>, N>& names, const QString& name)
{
    for (const auto& [v, n] : names)
        if (name == QLatin1String(n))
            return v;
    return std::nullopt;
}

constexpr std::array<std::pair<WorkOutcome, const char*>, 5> kOutcomes{{
    {WorkOutcome::Good, "good"},
    {WorkOutcome::FirstNameWrong, "first_name_wrong"},
    {WorkOutcome::Wrong, "wrong"},
    {WorkOutcome::Skipped, "skipped"},
    {WorkOutcome::NotAnswered, "not_answered"},
}};

constexpr std::array<std::pair<TestMode, const char*>, 3> kModes{{
    {TestMode::Classic, "classic"},
    {TestMode::Real, "real"},
    {TestMode::Practice, "practice"},
}};

constexpr std::array<std::pair<TestEnd, const char*>, 5> kEnds{{
    {TestEnd::LastWork, "last_work"},
    {TestEnd::Clock, "clock"},
    {TestEnd::EndButton, "end_button"},
    {TestEnd::ProgramClosed, "program_closed"},
    {TestEnd::DatabaseChanged, "database_changed"},
}};

} // namespace

QString OutcomeName(WorkOutcome outcome) { return NameOf(kOutcomes, outcome); }
QString ModeName(TestMode mode) { return NameOf(kModes, mode); }
QString EndName(TestEnd end) { return NameOf(kEnds, end); }
std::optional<WorkOutcome> OutcomeFromName(const QString& name) { return ValueOf(kOutcomes, name); }
std::optional<TestMode> ModeFromName(const QString& name) { return ValueOf(kModes, name); }
std::optional<TestEnd> EndFromName(const QString& name) { return ValueOf(kEnds, name); }

QJsonObject JsonOf(const FinishedTest& test)
{
    const auto time = [](const QDateTime& value) { return value.toUTC().toString(Qt::ISODateWithMs); };
    QJsonArray works;
    for (const WorkAnswer& work : test.works)
        works.append(QJsonObject{
            {QStringLiteral("number"), work.number},
            {QStringLiteral("title"), work.title},
            {QStringLiteral("surname"), work.surname},
            {QStringLiteral("first_name"), work.firstName},
            {QStringLiteral("outcome"), OutcomeName(work.outcome)},
            {QStringLiteral("correct_authors"), work.correctAuthors},
            {QStringLiteral("topic"), work.topic.isNull() ? QStringLiteral("") : work.topic},
        });
    QJsonObject object{
        {QStringLiteral("id"), test.id},
        {QStringLiteral("user_name"), test.userName},
        {QStringLiteral("started"), time(test.started)},
        {QStringLiteral("ended"), time(test.ended)},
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
        {QStringLiteral("end"), EndName(test.end)},
        {QStringLiteral("works"), works},
    };
    // Only when known: a school server older than the published databases
    // knows no such field.
    if (test.databaseVersion)
        object.insert(QStringLiteral("database_version"), *test.databaseVersion);
    return object;
}

} // namespace verzant::history
