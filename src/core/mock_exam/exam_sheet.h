// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace verzant::mock_exam {

// One part of the oral exam's sheet the student covers as she speaks.
struct SheetPart {
    const char* key;  // stable, kept in the history
    QString caption;  // as the checklist shows it
};

inline constexpr int kSheetParts = 7;

// The sheet's parts in the order the student speaks about them.
const std::array<SheetPart, kSheetParts>& ExamSheet();

// How many of the keys kept in the history name a part of the sheet
// (unknown keys, from a later program's sheet, are not counted).
int PartsCovered(const QStringList& keys);

} // namespace verzant::mock_exam
