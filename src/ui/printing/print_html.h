// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QTextDocument;

// A print-out's document from its HTML body, in the print fonts, with its
// title for the PDF and the print queue.
std::unique_ptr<QTextDocument> PrintDocumentFromHtml(const QString& title, const QString& body);

// Text made safe to put into the HTML.
inline QString Html(const QString& text)
{
    return text.toHtmlEscaped();
}
