// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/print_html.h"

#include "printing/page_printer.h"

#include <QTextDocument>

std::unique_ptr<QTextDocument> PrintDocumentFromHtml(const QString& title, const QString& body)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font(PrintFontFamily());
    font.setPointSizeF(10.5);
    document->setDefaultFont(font);
    document->setDefaultStyleSheet(QStringLiteral(
        "h1 { font-size: 16pt; margin-bottom: 4pt; } h2 { font-size: 13pt; margin-top: 14pt; margin-bottom: 4pt; } "
        "th { background-color: #e4e4e4; text-align: left; } p { margin-top: 2pt; margin-bottom: 2pt; }"));
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    document->setHtml(body);
    return document;
}
