// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A school's list on any bytes (CSV, or an ODS or XLSX archive through
// liborcus): a table or a refusal, and whatever the table holds, the works
// database made of it reads back with as many records and topics as it was
// made with, none cut short, no title in two topics.
#include "database/database_check.h"
#include "fuzz_file.h"
#include "school_list/list_import.h"

#include <stdexcept>

namespace sl = verzant::school_list;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const sl::CuratedWorks curated(verzant::fuzz::WriteInput(
        "verzant.ini", "-*-\r\nČeský romantismus\r\n++\r\nKytice\r\nErben\r\n\r\n"
                       "#\xC2\x9E\xC3\xA1nr: poezie; skupina: 2; \xC4\x8D\xC3\xA1sti: Polednice, Vodn\xC3\xADk\r\n"));
    const auto path = verzant::fuzz::WriteInput("seznam", verzant::fuzz::AsText(data, size));
    sl::SheetTable table;
    try {
        table = sl::ReadSheetTable(path);
    } catch (const std::runtime_error&) {
        return 0; // refused with a reason
    }
    const auto matches = sl::MatchRows(sl::ReadListRows(table, sl::GuessLayout(table), &curated), curated);
    for (const sl::TopicChoice choice : {sl::TopicChoice::SchoolList, sl::TopicChoice::Sections}) {
        const sl::ImportedDatabase database = sl::BuildDatabase(matches, choice);
        const verzant::CheckReport report = verzant::CheckDatabaseBytes(database.bytes);
        CHECK(report.records == database.records);
        CHECK(report.topics == database.topics);
        // The only errors left are the list's own facts contradicting its
        // sections' periods, and a list without one importable row.
        for (const verzant::Problem& problem : report.problems)
            CHECK(problem.severity == verzant::Severity::Warning ||
                  problem.text.contains(QStringLiteral("neodpovídá období okruhu")) ||
                  problem.text.contains(QStringLiteral("nepatří do skupiny")) ||
                  (database.records == 0 && problem.text.contains(QStringLiteral("není žádný záznam"))));
    }
    return 0;
}
