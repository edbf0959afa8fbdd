// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_plan.h"

#include "text/text_encoding.h"

#include <string>

namespace verzant::practice {

PracticePlan PlanPractice(const std::filesystem::path& database, const QStringList& titles,
                          const std::vector<bool>& topicSelected, std::size_t limit)
{
    // The history keeps text; the database is compared in its own encoding.
    const TextEncoding encoding = DetectFileEncoding(database);
    std::vector<std::string> wanted;
    wanted.reserve(static_cast<std::size_t>(titles.size()));
    for (const QString& title : titles)
        wanted.push_back(EncodeText(title, encoding));
    PracticePlan plan;
    plan.choice = ChoosePracticeWorks(database, wanted, topicSelected, limit);
    for (const std::string& title : plan.choice.gone)
        plan.gone.append(DecodeText(title, encoding));
    return plan;
}

int CountPracticeWorks(const std::filesystem::path& database, const QStringList& titles,
                       const std::vector<bool>& topicSelected)
{
    return PlanPractice(database, titles, topicSelected, static_cast<std::size_t>(titles.size())).Count();
}

QStringList MissesOf(const history::FinishedTest& test)
{
    QStringList misses;
    for (const history::WorkAnswer& work : test.works)
        if (history::IsMiss(work.outcome) && !misses.contains(work.title))
            misses.append(work.title);
    return misses;
}

} // namespace verzant::practice
