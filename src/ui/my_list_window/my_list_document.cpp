// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "my_list_window/my_list_document.h"

#include "student/student_name.h"

using namespace verzant::exam_list;
using printing::TextBlock;
using printing::TextKind;

QString AuthorsText(const SchoolWork& work)
{
    // A work without authors gives an empty cell, whereas a missing group or genre is spelled out
    // as "neuvedeno".
    return work.authors.join(QStringLiteral(", "));
}

QString GroupText(const SchoolWork& work)
{
    if (!work.group)
        return QStringLiteral("neuvedeno");
    // Short enough for a table's column; the rules panel names the groups in full.
    switch (*work.group) {
    case verzant::catalogue::PeriodGroup::UpToEighteenthCentury:
        return QStringLiteral("1 – do konce 18. století");
    case verzant::catalogue::PeriodGroup::NineteenthCentury:
        return QStringLiteral("2 – 19. století");
    case verzant::catalogue::PeriodGroup::WorldModern:
        return QStringLiteral("3 – světová 20. a 21. století");
    // Leaves the switch for the return below it, so the function ends with a value on each path.
    // There is no default, which lets a compiler warn when a group is added to the enum and not
    // here.
    case verzant::catalogue::PeriodGroup::CzechModern:
        break;
    }
    return QStringLiteral("4 – česká 20. a 21. století");
}

QString GenreText(const SchoolWork& work)
{
    return work.genre ? verzant::catalogue::GenreName(*work.genre) : QStringLiteral("neuvedeno");
}

// The blocks are printed in the order they are added. The check must have been made for this same
// list, as it is printed without being compared with the titles.
printing::Printout MyListPrintout(const SchoolList& school, const StoredList& list, const ListCheck& check,
                                  const ListRules& rules, const QString& student, const QDate& today)
{
    printing::Printout printout;
    printout.title = QStringLiteral("Seznam literárních děl k ústní zkoušce");
    // Without a name the title stands alone, with no dash before it.
    printout.owner = student.isEmpty() ? printout.title : student + QStringLiteral(" – ") + printout.title;
    printout.blocks.emplace_back(TextBlock{TextKind::Title, printout.title, {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Jméno a příjmení: ") + (student.isEmpty() ? QStringLiteral("………………………………") : student), {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body,
                  QStringLiteral("Třída: ") + (list.className.isEmpty() ? QStringLiteral("………………") : list.className),
                  QStringLiteral("Školní rok: ") + SchoolYear(today)});

    // When no exam day follows from the term, the whole line is left out rather than printed
    // empty.
    if (const std::optional<QDate> day = ExamDay(list.term, today)) {
        // Spring and autumn show only the year of the computed day, as in "jarní 2027"; a date set
        // by her is printed in full.
        const QString term = list.term.kind == TermKind::Spring   ? QStringLiteral("jarní %1").arg(day->year())
                             : list.term.kind == TermKind::Autumn ? QStringLiteral("podzimní %1").arg(day->year())
                                                                  : day->toString(QStringLiteral("d. M. yyyy"));
        printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Termín zkoušky: ") + term, {}});
    }
    printing::TableBlock works;
    works.headers = {QStringLiteral("Č."), QStringLiteral("Dílo"), QStringLiteral("Autor"),
                     QStringLiteral("Skupina"), QStringLiteral("Žánr")};
    // One share for each header, together 1: 0.06 + 0.41 + 0.29 + 0.12 + 0.12. Widening one column
    // means narrowing another.
    works.widths = {0.06, 0.41, 0.29, 0.12, 0.12};
    works.rows = static_cast<int>(list.titles.size());
    std::vector<QStringList> rows;
    int number = 0;
    for (const QString& title : list.titles) {
        const SchoolWork* work = FindWork(school, title);
        // The group by its number, told in full once under the table: a row a line.
        const QString group = work && work->group ? QString::number(static_cast<int>(*work->group)) : QStringLiteral("?");
        // Only one branch runs, so the number rises by one for each title, also for one missing
        // from the school's list. Such a title has its note in the group column; a known work
        // without a group gets "?" there.
        rows.push_back(work ? QStringList{QString::number(++number), title, AuthorsText(*work), group, GenreText(*work)}
                            : QStringList{QString::number(++number), title, QString(),
                                          QStringLiteral("není v seznamu školy"), QString()});
    }
    // The rows are captured by value because the table calls this after the function has returned,
    // when the local vector is gone. Valid indexes run from 0 to works.rows - 1.
    works.row = [rows](int r) { return rows[static_cast<std::size_t>(r)]; };
    printout.blocks.emplace_back(std::move(works));
    QStringList groups;
    // Relies on the groups having the values 1 to 4. The table prints the same numbers by casting
    // the other way, so the two must stay in step.
    for (int group = 1; group <= 4; ++group)
        groups.push_back(QStringLiteral("%1 – %2").arg(group).arg(
            verzant::catalogue::GroupName(static_cast<verzant::catalogue::PeriodGroup>(group))));
    printout.blocks.emplace_back(
        TextBlock{TextKind::Small, QStringLiteral("Skupiny: ") + groups.join(QStringLiteral("; ")) + u'.', {}});

    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Kontrola pravidel"), {}});
    // The verdict comes from Valid() and the lines below from the single results, so an unfinished
    // list can be printed too, marked as not yet meeting the rules.
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body,
                  rules.Whose() + (check.Valid() ? QStringLiteral(": seznam je splňuje.")
                                                 : QStringLiteral(": seznam je zatím nesplňuje.")),
                  {}});
    // A line a rule, so that the form stays on one page.
    for (const RuleResult& result : check.results)
        printout.blocks.emplace_back(TextBlock{
            TextKind::Small,
            QStringLiteral("%1: %2 – %3").arg(result.met ? QStringLiteral("splněno") : QStringLiteral("NESPLNĚNO"),
                                              result.rule, result.message),
            {}});

    // An empty paragraph that keeps the date and signature apart from the rules.
    printout.blocks.emplace_back(TextBlock{TextKind::Body, {}, {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body, QStringLiteral("Datum: ") + today.toString(QStringLiteral("d. M. yyyy")),
                  QStringLiteral("Podpis žáka: ……………………………………")});
    return printout;
}

QString MyListPdfName(const QString& student, const QDate& today)
{
    // The ISO form puts the year first, as in 2027-01-03, so files saved for the same student sort
    // by date.
    return verzant::student::SuggestedFileName(QStringLiteral("seznam"), student, today.toString(Qt::ISODate));
}
