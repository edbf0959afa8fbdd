// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/list_for_school.h"

namespace verzant::exam_list {

QStringList MissingOf(const ListCheck& check)
{
    QStringList missing;
    for (const RuleResult& result : check.results)
        if (!result.met)
            missing.append(result.message);
    return missing;
}

school::SentExamList ListForSchool(const SchoolList& school, const StoredList& list, const ListCheck& check,
                                   const ListRules& rules, const QString& userName)
{
    school::SentExamList sent{.userName = userName,
                              .changed = list.changed.isValid() ? list.changed : QDateTime::currentDateTimeUtc(),
                              .rules = rules.Whose(),
                              .complete = check.Valid(),
                              .missing = MissingOf(check),
                              .works = {}};
    for (const QString& title : list.titles) {
        school::SentListWork work{.title = title, .authors = {}, .group = std::nullopt, .genre = {}, .topic = {}};
        if (const SchoolWork* known = FindWork(school, title)) {
            work.authors = known->authors.join(QStringLiteral(", "));
            if (known->group)
                work.group = static_cast<int>(*known->group);
            if (known->genre)
                work.genre = catalogue::GenreName(*known->genre);
            work.topic = known->section;
        }
        sent.works.push_back(std::move(work));
    }
    return sent;
}

} // namespace verzant::exam_list
