// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mock_exam/exam_draw.h"

#include <filesystem>

// The works of the student's own list for the exam, with their authors and
// facts from the works database, and whether the list meets the rules;
// no works when she has no list yet. Throws verzant::FileError.
verzant::mock_exam::DrawList StudentsListWorks(const std::filesystem::path& database);
