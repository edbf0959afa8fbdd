// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/paper_test_document.h"

#include "printing/print_html.h"

#include <QTextDocument>

namespace {

QString TopicsLine(const QStringList& topics)
{
    QStringList escaped;
    for (const QString& topic : topics)
        escaped.append(Html(topic));
    return topics.isEmpty() ? QStringLiteral("všechny okruhy") : escaped.join(QStringLiteral(", "));
}

// One table of the works; the test leaves the author column empty, with room
// to write by hand.
QString WorksTable(const verzant::PaperTest& test, bool withAuthors)
{
    const QString padding = withAuthors ? QStringLiteral("4") : QStringLiteral("9");
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"100%\" "
                                  "style=\"border-color: #000000; border-style: solid;\">"
                                  "<thead><tr><th width=\"7%\">Č.</th><th width=\"50%\">Dílo</th>"
                                  "<th width=\"43%\">Autor</th></tr></thead>")
                       .arg(padding);
    int number = 0;
    for (const verzant::PaperTestWork& work : test.works) {
        html += QStringLiteral("<tr><td>%1.</td><td>%2</td><td>%3</td></tr>")
                    .arg(++number)
                    .arg(Html(work.title), withAuthors ? Html(work.authors) : QString());
    }
    return html + QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> PaperTestDocument(const verzant::PaperTest& test, const QStringList& topics,
                                                 std::uint32_t seed)
{
    const QString topicsLine = TopicsLine(topics);
    QString body;
    body += QStringLiteral("<h1>Kdo napsal toto dílo?</h1>");
    body += QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr>"
                           "<td width=\"62%\">Jméno a příjmení: ______________________________</td>"
                           "<td width=\"38%\" align=\"right\">Datum: ________________</td></tr></table>");
    body += QStringLiteral("<p>Okruhy: %1</p>").arg(topicsLine);
    body += QStringLiteral("<p>Ke každému dílu napište jeho autora (příjmení, u známých autorů se stejným "
                           "příjmením i jméno).</p><p></p>");
    body += WorksTable(test, false);
    body += QStringLiteral("<h1 style=\"page-break-before: always;\">Klíč</h1>");
    body += QStringLiteral("<p>Okruhy: %1</p>").arg(topicsLine);
    body += QStringLiteral("<p>Číslo losu: %1 (se stejnými okruhy a počtem děl vytiskne týž test znovu "
                           "volba --seed %1)</p><p></p>")
                .arg(seed);
    body += WorksTable(test, true);
    return PrintDocumentFromHtml(QStringLiteral("Kdo napsal toto dílo? – test"), body);
}
