// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/results_document.h"

#include "student/student_name.h"

#include <QLocale>

namespace {

using printing::TextBlock;
using printing::TextKind;

void AddLines(printing::Printout& printout, const QStringList& lines)
{
    for (const QString& line : lines)
        printout.blocks.emplace_back(TextBlock{TextKind::Body, line, {}});
}

void AddSummary(printing::Printout& printout, const ResultsSummary& summary)
{
    const QString topics = summary.topics.isEmpty() ? QStringLiteral("celá databáze děl")
                                                    : summary.topics.join(QStringLiteral(", "));
    const QString date =
        QLocale(QLocale::Czech).toString(summary.evaluated.toLocalTime(), QStringLiteral("d. M. yyyy H:mm"));
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Datum: ") + date, {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Mód: ") + summary.mode, {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Okruhy: ") + topics, {}});
    printing::TableBlock counts;
    counts.headers = {QStringLiteral("Dobré"), QStringLiteral("Špatné"), QStringLiteral("Úspěšnost"),
                      QStringLiteral("Známka")};
    counts.widths = {0.25, 0.25, 0.25, 0.25};
    counts.rows = 1;
    const QStringList cells{summary.good, summary.bad, summary.percentage, summary.grade};
    counts.row = [cells](int) { return cells; };
    printout.blocks.emplace_back(std::move(counts));
}

} // namespace

printing::Printout ResultsPrintout(const ResultsLines& lines, const QString& student)
{
    printing::Printout printout;
    printout.title = QStringLiteral("Výsledky testu");
    printout.owner = student.isEmpty() ? printout.title : student + QStringLiteral(" – ") + printout.title;
    printout.blocks.emplace_back(TextBlock{TextKind::Title, QStringLiteral("Výsledky testu"), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Student: ") + student, {}});
    if (lines.summary)
        AddSummary(printout, *lines.summary);
    else
        printout.blocks.emplace_back(TextBlock{
            TextKind::Body, QStringLiteral("Test ještě nebyl vyhodnocen: výsledky jsou zatím neúplné."), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Špatné odpovědi"), {}});
    AddLines(printout, lines.wrongAnswers);
    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Přeskočená (neznámá) díla"), {}});
    AddLines(printout, lines.skippedWorks);
    return printout;
}

QString ResultsPdfName(const ResultsLines& lines, const QString& student)
{
    const QDate date = lines.summary ? lines.summary->evaluated.toLocalTime().date() : QDate::currentDate();
    return verzant::student::SuggestedFileName(QStringLiteral("vysledky"), student, date.toString(Qt::ISODate));
}
