// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam/exam_sheet.h"

#include <algorithm>

namespace verzant::mock_exam {

// Holds the fixed list of sheet parts and counts how many of them a list of keys covers. The array
// is built on the first call, and each call returns a reference to that same array.
const std::array<SheetPart, kSheetParts>& ExamSheet()
{
    static const std::array<SheetPart, kSheetParts> sheet{{
        {"tema", QStringLiteral("Téma a motivy")},
        {"kompozice", QStringLiteral("Kompozice")},
        {"druh_zanr", QStringLiteral("Literární druh a žánr")},
        {"vypravec", QStringLiteral("Vypravěč / lyrický subjekt")},
        {"postavy", QStringLiteral("Postavy")},
        {"jazyk", QStringLiteral("Jazykové prostředky")},
        {"kontext", QStringLiteral("Literárněhistorický kontext")},
    }};
    return sheet;
}

int PartsCovered(const QStringList& keys)
{
    const auto& sheet = ExamSheet();
    // Goes over the sheet, not the keys, so a key given twice counts once and the result stays
    // within 0 to kSheetParts.
    return static_cast<int>(std::count_if(sheet.begin(), sheet.end(), [&keys](const SheetPart& part) {
        return keys.contains(QLatin1String(part.key));
    }));
}

} // namespace verzant::mock_exam
