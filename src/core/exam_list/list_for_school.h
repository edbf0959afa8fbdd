// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Her list as the school's server keeps it, and the teacher's own check of
// a list that arrived: the teacher's window trusts no state a student's
// program sent, it checks her titles against its own works database and
// the rules that apply to the school.

#include "exam_list/list_rules.h"
#include "exam_list/list_store.h"
#include "exam_list/school_list.h"
#include "school/exam_list_payload.h"

namespace verzant::exam_list {

// Her titles with the school list's authors, group, genre and section,
// with what the check still misses.
school::SentExamList ListForSchool(const SchoolList& school, const StoredList& list, const ListCheck& check,
                                   const ListRules& rules, const QString& userName);

// The rules' messages of what is not met, in the rules' order.
QStringList MissingOf(const ListCheck& check);

} // namespace verzant::exam_list
