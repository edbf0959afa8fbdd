// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/text_encoding.h"

#include <QString>
#include <filesystem>
#include <string_view>
#include <vector>

namespace verzant {

// The checks a teacher runs on a works database edited by hand: what would
// make the program read it otherwise than meant, and what makes tests poor.
enum class Severity { Error, Warning };

struct Problem {
    int line = 0; // from 1
    Severity severity = Severity::Error;
    QString text; // Czech, for the teacher
};

struct CheckReport {
    TextEncoding encoding = TextEncoding::Cp1250;
    int records = 0;
    int topics = 0;
    std::vector<Problem> problems; // by line

    int Count(Severity severity) const;
};

// A topic with fewer distinct works gives a test of fewer than 20 questions.
inline constexpr std::size_t kFullTestWorks = 20;

// Errors: a record cut short by the end of the file; a marker line inside a
// record (the record before it is cut short); a topic header without a name;
// a title in two topics; bytes that are no text in the file's encoding; line
// ends other than CR LF; no record at all. Warnings: a UTF-8 file; the same
// record twice in one topic; records of one title that do not stand one
// after another; a record without a first name whose surname another
// record has with one (a wrong first name would pass); a topic with
// fewer than 20 works. The lines are split as the program splits
// them (Ctrl+Z ends the file, a UTF-8 byte-order mark is passed over).
CheckReport CheckDatabaseBytes(std::string_view bytes);

// Throws FileError when the file cannot be read.
CheckReport CheckDatabase(const std::filesystem::path& file);

// "FILE:LINE: chyba: text" or "FILE:LINE: varování: text".
QString ProblemLine(const QString& fileName, const Problem& problem);

// One closing line: records, topics, encoding, errors and warnings.
QString CheckSummary(const QString& fileName, const CheckReport& report);

// 0 without errors, 1 with errors (warnings alone give 0).
int CheckExitCode(const CheckReport& report);

} // namespace verzant
