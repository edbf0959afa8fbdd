// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "my_list_window/my_list_document.h"

#include "student/student_name.h"

using namespace verzant::exam_list;
using printing::TextBlock;
using printing::TextKind;

QString AuthorsText(const SchoolWork& work)
{
    return work.authors.join(QStringLiteral(", "));
}

QString GroupText(const SchoolWork& work)
{
    return work.group ? QStringLiteral("%1. %2").arg(static_cast<int>(*work.group)).arg(verzant::catalogue::GroupName(*work.group))
                      : QStringLiteral("neuvedeno");
}

QString GenreText(const SchoolWork& work)
{
    return work.genre ? verzant::catalogue::GenreName(*work.genre) : QStringLiteral("neuvedeno");
}

printing::Printout MyListPrintout(const SchoolList& school, const StoredList& list, const ListCheck& check,
                                  const ListRules& rules, const QString& student, const QDate& today)
{
    printing::Printout printout;
    printout.title = QStringLiteral("Seznam literárních děl k ústní zkoušce");
    printout.owner = student.isEmpty() ? printout.title : student + QStringLiteral(" – ") + printout.title;
    printout.blocks.emplace_back(TextBlock{TextKind::Title, printout.title, {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Jméno a příjmení: ") + student, {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body,
                  QStringLiteral("Třída: ") + (list.className.isEmpty() ? QStringLiteral("………………") : list.className),
                  QStringLiteral("Školní rok: ") + SchoolYear(today)});

    printing::TableBlock works;
    works.headers = {QStringLiteral("Č."), QStringLiteral("Dílo"), QStringLiteral("Autor"),
                     QStringLiteral("Skupina"), QStringLiteral("Žánr")};
    works.widths = {0.06, 0.30, 0.24, 0.28, 0.12};
    works.rows = static_cast<int>(list.titles.size());
    std::vector<QStringList> rows;
    int number = 0;
    for (const QString& title : list.titles) {
        const SchoolWork* work = FindWork(school, title);
        rows.push_back(work ? QStringList{QString::number(++number), title, AuthorsText(*work), GroupText(*work),
                                          GenreText(*work)}
                            : QStringList{QString::number(++number), title, QString(),
                                          QStringLiteral("není v seznamu školy"), QString()});
    }
    works.row = [rows](int r) { return rows[static_cast<std::size_t>(r)]; };
    printout.blocks.emplace_back(std::move(works));

    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Kontrola pravidel"), {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body,
                  rules.Whose() + (check.Valid() ? QStringLiteral(": seznam je splňuje.")
                                                 : QStringLiteral(": seznam je zatím nesplňuje.")),
                  {}});
    printing::TableBlock checks;
    checks.headers = {QStringLiteral("Pravidlo"), QStringLiteral("Splněno"), QStringLiteral("Poznámka")};
    checks.widths = {0.42, 0.12, 0.46};
    checks.rows = static_cast<int>(check.results.size());
    std::vector<QStringList> checkRows;
    for (const RuleResult& result : check.results)
        checkRows.push_back({result.rule, result.met ? QStringLiteral("ano") : QStringLiteral("ne"), result.message});
    checks.row = [checkRows](int r) { return checkRows[static_cast<std::size_t>(r)]; };
    printout.blocks.emplace_back(std::move(checks));

    printout.blocks.emplace_back(TextBlock{TextKind::Body, {}, {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body, QStringLiteral("Datum: ") + today.toString(QStringLiteral("d. M. yyyy")),
                  QStringLiteral("Podpis žáka: ……………………………………")});
    return printout;
}

QString MyListPdfName(const QString& student, const QDate& today)
{
    return verzant::student::SuggestedFileName(QStringLiteral("seznam"), student, today.toString(Qt::ISODate));
}
