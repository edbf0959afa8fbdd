// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextStream>
#include <filesystem>
#include <optional>
#include <vector>

// `verzant --import-seznamu LIST [-o DATABASE] [--oddily]`, without a window:
// one line a row of the school's list with its outcome against the works
// databases `curated` (CuratedWorks), a summary, the rows left unresolved, and with an
// output the imported works database written whole (its --check errors
// printed as --check prints them). Returns 0 when every row is imported, 1
// when some row is not (or the database has errors), 2 when the list or the
// works database cannot be read or the database cannot be written (the
// reason goes to err).
int RunSchoolListImport(const std::filesystem::path& list, const std::vector<std::filesystem::path>& curated,
                        const std::optional<std::filesystem::path>& output, bool sectionsAsTopics, QTextStream& out,
                        QTextStream& err);
