// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"
#include "practice/practice_file.h"

#include <QStringList>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace verzant::practice {

// A practice test planned over titles as the history keeps them (text, the
// first given asked first): the works of the database it asks, from the
// ticked topics (every topic when none is ticked), and the titles gone from
// the database, which leave the boxes.
struct PracticePlan {
    PracticeChoice choice; // what WritePracticeFile writes
    QStringList gone;
    int Count() const { return static_cast<int>(choice.works.size()); }
};

// At most limit works: kPracticeLength for a test. Throws FileError.
PracticePlan PlanPractice(const std::filesystem::path& database, const QStringList& titles,
                          const std::vector<bool>& topicSelected, std::size_t limit = kPracticeLength);

// How many of the titles a practice test would find in the ticked topics,
// with no limit: the count the menu shows. Throws FileError.
int CountPracticeWorks(const std::filesystem::path& database, const QStringList& titles,
                       const std::vector<bool>& topicSelected);

// The works missed or skipped in a test, each once, in the order they came:
// what "Opakovat chyby" practises.
QStringList MissesOf(const history::FinishedTest& test);

} // namespace verzant::practice
