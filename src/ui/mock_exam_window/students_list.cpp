// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam_window/students_list.h"

std::vector<verzant::mock_exam::ExamWork> StudentsListWorks()
{
    // Filled from the student's list once its storage is in the history.
    return {};
}
