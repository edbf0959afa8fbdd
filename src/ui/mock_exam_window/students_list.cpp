// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam_window/students_list.h"

#include "catalogue/work_facts.h"
#include "exam_list/list_rules.h"
#include "exam_list/list_store.h"
#include "exam_list/school_list.h"
#include "history/test_log.h"
#include "services/history_service.h"
#include "text/file_error.h"

// Builds the works for a mock exam draw from the titles stored under the login name, looking each
// one up in the school's list for its authors, genre and group. Without a history store or without
// titles the empty list comes back before the works database is read. The rules are checked last,
// on the same titles.
verzant::mock_exam::DrawList StudentsListWorks(const std::filesystem::path& database)
{
    verzant::mock_exam::DrawList list;
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    if (!store)
        return list;
    const QStringList titles = verzant::exam_list::ListTitles(store->database(), verzant::history::LoginName());
    if (titles.isEmpty())
        return list;
    verzant::exam_list::SchoolList school;
    try {
        school = verzant::exam_list::ReadSchoolList(database);
    } catch (const verzant::FileError&) {
        // Her titles are drawn all the same, without their authors.
    }
    for (const QString& title : titles) {
        verzant::mock_exam::ExamWork work{title, {}, {}, {}};
        // A title missing from the school's list is still added, with its authors, genre and group
        // empty.
        if (const auto* known = verzant::exam_list::FindWork(school, title)) {
            work.authors = known->authors.join(QStringLiteral(", "));
            if (known->genre)
                work.genre = verzant::catalogue::GenreName(*known->genre);
            if (known->group)
                work.group = verzant::catalogue::GroupName(*known->group);
        }
        list.works.push_back(std::move(work));
    }
    // After a failed read this checks the titles against an empty school list.
    list.valid = verzant::exam_list::CheckList(school, titles, verzant::exam_list::LoadListRules()).Valid();
    return list;
}
