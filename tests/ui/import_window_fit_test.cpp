// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview fits the screen at every scale CTest runs the screen
// checks at (skipped without VERZANT_SCREEN_FIT).
#include "import_window/form_import.h"
#include "screen_fit.h"

#include <gtest/gtest.h>

TEST(ImportWindowFit, FitsTheScreen)
{
    if (!ScreenFitRun())
        GTEST_SKIP() << "run by CTest at each scale and screen";
    namespace sl = verzant::school_list;
    FormImport form(nullptr, QStringLiteral("skolni_seznam.csv"), sl::ReadSheetTable(VERZANT_SCHOOL_LIST_CSV),
                    sl::CuratedWorks(VERZANT_SHIPPED_DATABASE));
    form.show();
    ExpectFits(&form);
}
