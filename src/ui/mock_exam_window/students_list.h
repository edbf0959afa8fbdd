// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mock_exam/exam_draw.h"

#include <vector>

// The works of the student's own list for the exam, as the rehearsal draws
// them; nothing when she has no list yet.
std::vector<verzant::mock_exam::ExamWork> StudentsListWorks();
