// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextStream>
#include <filesystem>

// The teachers' check of a works database from the command line, without a
// window: one line "FILE:LINE: text" per problem and a summary on out.
// Returns the exit code: 0 when the file has no errors, 1 when it has, 2 when
// it cannot be read (the reason goes to err).
int RunDatabaseCheck(const std::filesystem::path& file, QTextStream& out, QTextStream& err);
