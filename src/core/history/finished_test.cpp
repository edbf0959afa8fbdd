// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/finished_test.h"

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

} // namespace verzant::history
