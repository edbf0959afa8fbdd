// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

// A few seconds after the start, once the history is checked, her stored
// exam list goes to the school again: a change the program could not send
// before it closed arrives now (the server keeps only her newest). Nothing
// without a usable skola.ini or without a list.
void SendStoredExamListSoon(const std::filesystem::path& worksDatabase);
