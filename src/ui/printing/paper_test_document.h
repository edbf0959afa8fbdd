// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paper/paper_test.h"

#include <QStringList>
#include <cstdint>
#include <memory>

class QTextDocument;

// The paper test: a header with lines for the student's name and the date,
// the numbered works with an empty column for the author, and the key on a
// page of its own. The key names the seed, so that the same test can be
// printed again. No topics means the whole works database.
std::unique_ptr<QTextDocument> PaperTestDocument(const verzant::PaperTest& test, const QStringList& topics,
                                                 std::uint32_t seed);
