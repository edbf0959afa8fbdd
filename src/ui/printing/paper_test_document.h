// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paper/paper_test.h"
#include "printing/page_layout.h"

#include <QStringList>
#include <cstdint>

// The paper test: a header with lines for the student's name and the date,
// the numbered works with an empty column for the author (rows with room to
// write), and the key on a page of its own. The key names the seed, so that
// the same test can be printed again, and one author a work; every other
// accepted form only with allForms. No topics means the whole works
// database. preparedBy (who printed it) stands at the foot of the key.
struct PaperTestOptions {
    bool allForms = false;
    QString preparedBy;
};

printing::Printout PaperTestPrintout(const verzant::PaperTest& test, const QStringList& topics, std::uint32_t seed,
                                     const PaperTestOptions& options = {});
