// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/exam_list_sending.h"

#include "exam_list/list_for_school.h"
#include "history/test_log.h"
#include "services/history_service.h"
#include "services/school_service.h"
#include "text/file_error.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Sends the stored exam list once, from a single-shot timer on the event loop. When the timer
// fires, the list is read from the history, checked against the works database and the rules, and
// handed to the school service as a payload.
constexpr int kAfterStartMs = 5000;

void SendStoredExamList(const std::filesystem::path& worksDatabase)
{
    using namespace verzant::exam_list;
    if (!SchoolService::Instance().Sending())
        return;
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    if (!store)
        return;
    try {
        const QString login = verzant::history::LoginName();
        const StoredList list = ReadList(store->database(), login);
        // Without a valid change time nothing is sent, and the works database is not read either.
        if (!list.changed.isValid())
            return;
        const SchoolList school = ReadSchoolList(worksDatabase);
        const ListRules rules = LoadListRules();
        SchoolService::Instance().SendExamList(verzant::school::ExamListPayload(
            ListForSchool(school, list, CheckList(school, list.titles, rules), rules, login)));
    } catch (const verzant::FileError&) {
        // The history or the works database cannot be read now: the list goes with its next change.
    }
}

} // namespace

void SendStoredExamListSoon(const std::filesystem::path& worksDatabase)
{
    // The path is captured by value because the caller's reference may be gone when the timer
    // fires. With the application as context object, the call is dropped if that object is
    // destroyed first.
    QTimer::singleShot(kAfterStartMs, QCoreApplication::instance(),
                       [worksDatabase] { SendStoredExamList(worksDatabase); });
}
