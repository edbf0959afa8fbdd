// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/results_document.h"

#include "printing/print_html.h"
#include "student/student_name.h"

#include <QTextDocument>

namespace {

QString Paragraphs(const QStringList& lines)
{
    QString html;
    for (const QString& line : lines)
        html += QStringLiteral("<p style=\"white-space: pre-wrap;\">%1</p>").arg(Html(line)); // blanks kept
    return html;
}

QString SummaryRows(const ResultsSummary& summary, const QString& student)
{
    const QString topics = summary.topics.isEmpty() ? QStringLiteral("celá databáze děl")
                                                    : summary.topics.join(QStringLiteral(", "));
    const auto row = [](const QString& name, const QString& value) {
        return QStringLiteral("<tr><td width=\"18%\">%1</td><td>%2</td></tr>").arg(name, Html(value));
    };
    QString html = QStringLiteral("<table cellpadding=\"1\" cellspacing=\"0\" width=\"100%\">");
    html += row(QStringLiteral("Student:"), student);
    html += row(QStringLiteral("Datum:"), QLocale(QLocale::Czech).toString(summary.evaluated.toLocalTime(),
                                                                          QStringLiteral("d. M. yyyy H:mm")));
    html += row(QStringLiteral("Mód:"), summary.mode);
    html += row(QStringLiteral("Okruhy:"), topics);
    html += QStringLiteral("</table><p></p>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" style=\"border-color: #000000; "
                           "border-style: solid;\"><tr><th>Dobré</th><th>Špatné</th><th>Úspěšnost</th>"
                           "<th>Známka</th></tr><tr><td align=\"center\">%1</td><td align=\"center\">%2</td>"
                           "<td align=\"center\">%3</td><td align=\"center\"><b>%4</b></td></tr></table><p></p>")
                .arg(Html(summary.good), Html(summary.bad), Html(summary.percentage), Html(summary.grade));
    return html;
}

} // namespace

std::unique_ptr<QTextDocument> ResultsDocument(const ResultsLines& lines, const QString& student)
{
    QString body = QStringLiteral("<h1>Výsledky testu</h1>");
    if (lines.summary)
        body += SummaryRows(*lines.summary, student);
    else
        body += QStringLiteral("<p>Student: %1</p><p>Test ještě nebyl vyhodnocen: výsledky jsou zatím neúplné.</p>")
                    .arg(Html(student));
    body += QStringLiteral("<h2>Špatné odpovědi</h2>") + Paragraphs(lines.wrongAnswers);
    body += QStringLiteral("<h2>Přeskočená (neznámá) díla</h2>") + Paragraphs(lines.skippedWorks);
    return PrintDocumentFromHtml(QStringLiteral("Výsledky testu"), body);
}

QString ResultsPdfName(const ResultsLines& lines, const QString& student)
{
    const QDate date = lines.summary ? lines.summary->evaluated.toLocalTime().date() : QDate::currentDate();
    return verzant::student::SuggestedFileName(QStringLiteral("vysledky"), student, date.toString(Qt::ISODate));
}
