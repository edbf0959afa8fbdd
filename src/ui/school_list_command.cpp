// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_list_command.h"

#include "database/database_check.h"
#include "school_list/list_import.h"
#include "settings/whole_file.h"
#include "text/file_error.h"

namespace sl = verzant::school_list;

// Works through stages held in memory: a sheet table, its guessed layout, the rows, their matches
// against the curated works and, when an output is given, a database built from those matches.
// Each stage needs the result of the one before. The report goes to out, while failures go to err
// through one lambda that also supplies the exit code. The output is written only after everything
// else has succeeded, so a FileError while reading or matching leaves an existing file as it was.
int RunSchoolListImport(const std::filesystem::path& list, const std::vector<std::filesystem::path>& curated,
                        const std::optional<std::filesystem::path>& output, bool sectionsAsTopics, QTextStream& out,
                        QTextStream& err)
{
    const auto fail = [&err](const QString& text) {
        err << text << '\n';
        err.flush();
        return 2;
    };
    try {
        std::error_code ignored;
        for (const auto& database : curated) {
            // The error_code overload returns false when the output does not exist yet, where the
            // throwing one could raise a filesystem_error that the FileError handler below does
            // not name. Comparing with equivalent also catches the same file reached by another
            // spelling or a link.
            if (output && std::filesystem::equivalent(*output, database, ignored))
                return fail(QStringLiteral("Importovaná databáze nesmí přepsat databázi děl, s níž se seznam porovnává."));
        }
        const sl::SheetTable table = sl::ReadSheetTable(list);
        const sl::ListLayout layout = sl::GuessLayout(table);
        const sl::CuratedWorks works(curated);
        const std::vector<sl::ListRow> rows = sl::ReadListRows(table, layout, &works);
        if (rows.empty())
            return fail(QStringLiteral("V seznamu %1 není žádné dílo.").arg(QString::fromStdString(list.string())));
        const std::vector<sl::RowMatch> matches = sl::MatchRows(rows, works);
        // Indexed by the numeric value of Outcome, so each value must lie between 0 and 4.
        int counts[5] = {};
        for (const sl::RowMatch& match : matches) {
            ++counts[static_cast<int>(match.outcome)];
            out << sl::MatchLine(match) << '\n';
        }
        const auto unresolved = sl::UnresolvedRows(matches);
        out << QStringLiteral("Děl v seznamu: %1; nalezeno %2, s rozdílem %3, částí děl %4, nových %5, opakovaných %6; "
                              "nevyřešeno %7.\n")
                   .arg(matches.size())
                   .arg(counts[static_cast<int>(sl::Outcome::Found)])
                   .arg(counts[static_cast<int>(sl::Outcome::FoundDifferent)])
                   .arg(counts[static_cast<int>(sl::Outcome::PartOfWork)])
                   .arg(counts[static_cast<int>(sl::Outcome::New)])
                   .arg(counts[static_cast<int>(sl::Outcome::Repeated)])
                   .arg(unresolved.size());
        if (!unresolved.empty()) {
            out << QStringLiteral("Nevyřešené řádky (do databáze nepřijdou):\n");
            for (const sl::RowMatch* match : unresolved)
                out << QStringLiteral("  ") << sl::MatchLine(*match) << '\n';
        }
        int exitCode = unresolved.empty() ? 0 : 1;
        if (output) {
            const sl::ImportedDatabase database = sl::BuildDatabase(
                matches, sectionsAsTopics ? sl::TopicChoice::Sections : sl::TopicChoice::SchoolList);
            const QString name = QString::fromStdString(output->string());
            // The check runs on the bytes in memory, before the file is written. Errors are
            // printed and can raise the exit code, but they do not stop the save below.
            const verzant::CheckReport report = verzant::CheckDatabaseBytes(database.bytes);
            for (const verzant::Problem& problem : report.problems) {
                if (problem.severity == verzant::Severity::Error)
                    out << verzant::ProblemLine(name, problem) << '\n';
            }
            verzant::SaveWholeFile(*output, database.bytes);
            out << QStringLiteral("Uloženo do %1: %2 děl (%3 záznamů) v %4 okruzích, kódování %5.\n")
                       .arg(name)
                       .arg(database.works)
                       .arg(database.records)
                       .arg(database.topics)
                       .arg(QString::fromLatin1(verzant::EncodingName(database.encoding)));
            // The larger code wins: with unresolved rows exitCode is already 1, and a check result
            // of 0 cannot lower it.
            exitCode = std::max(exitCode, verzant::CheckExitCode(report));
        }
        out.flush();
        return exitCode;
    } catch (const verzant::FileError& error) {
        return fail(QString::fromUtf8(error.what()));
    }
}
