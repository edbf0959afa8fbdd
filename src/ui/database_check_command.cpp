// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_check_command.h"

#include "database/database_check.h"
#include "text/file_error.h"

int RunDatabaseCheck(const std::filesystem::path& file, QTextStream& out, QTextStream& err)
{
    const QString name = QString::fromStdString(file.string());
    try {
        const verzant::CheckReport report = verzant::CheckDatabase(file);
        for (const verzant::Problem& problem : report.problems)
            out << verzant::ProblemLine(name, problem) << '\n';
        out << verzant::CheckSummary(name, report) << '\n';
        out.flush();
        return verzant::CheckExitCode(report);
    } catch (const verzant::FileError& error) {
        err << QString::fromUtf8(error.what()) << '\n';
        err.flush();
        return 2;
    }
}
