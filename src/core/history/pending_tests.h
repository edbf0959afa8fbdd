// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests that could not be written into the history when the program ended
// wait in a file of their own ("historie-neulozene.json") until the next
// run writes them into the history.

#include "history/finished_test.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace verzant::history {

class HistoryStore;

// "historie-neulozene.json"
QString PendingTestsFileName();

// The tests as the file holds them (JSON, UTF-8).
std::string PendingTestsBytes(const std::vector<FinishedTest>& tests);
// The tests of a file's bytes; the unreadable entries are left out.
std::vector<FinishedTest> PendingTestsFrom(std::string_view bytes);

// Writes the tests the store does not hold yet (by id), in their order, in
// one transaction each. Throws FileError like HistoryStore::Record.
void RecordMissing(HistoryStore& store, const std::vector<FinishedTest>& tests);

} // namespace verzant::history
