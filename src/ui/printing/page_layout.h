// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Print-outs laid out and painted page by page with QPainter, without a
// QTextDocument: a long history is measured and painted one row at a time
// (memory grows with a page, not with the history), the work may run on a
// worker thread, and the breaking rules of a Czech print-out hold: lines
// break only at blanks, one-letter words stay with the next word, a heading
// stays with the start of what follows it, and a table's rows take the
// height they need and are never split.

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace printing {

// The text with a no-break space after every one-letter word ("v", "i", "a",
// "k", "s", "z", "o", "u", any case), so that no line ends with one.
QString TieShortWords(const QString& text);

// The lines of the text in the width: broken only at ordinary blanks and at
// '\n'; a no-break space (U+00A0) keeps its neighbours together and is
// printed as a blank. Only a word wider than the whole width is cut.
QStringList WrapText(const QFontMetricsF& metrics, const QString& text, qreal width);

enum class TextKind {
    Title,   // the print-out's title
    Heading, // a section's heading: kept on the page of what follows it
    Body,
    Small,
};

struct TextBlock {
    TextKind kind = TextKind::Body;
    QString text;
    // Printed on the same line at the right edge (the date beside the name).
    QString right;
};

struct TableBlock {
    QStringList headers;
    // The columns' shares of the width, adding up to 1; none fits the widths
    // to the header and the first rows.
    std::vector<qreal> widths;
    int rows = 0;
    // Row r's cells; called from the thread that paints, twice a row.
    std::function<QStringList(int)> row;
    // Room to write in by hand: the least height of a row.
    qreal minRowMillimetres = 0;
};

struct ChartBlock {
    // The chart's height as a share of the page's width.
    qreal heightRatio = 0.42;
    // Paints into the rectangle (device units).
    std::function<void(QPainter&, const QRectF&)> paint;
};

struct PageBreakBlock {};

using Block = std::variant<TextBlock, TableBlock, ChartBlock, PageBreakBlock>;

struct Printout {
    QString title;   // the PDF's title and the print job's name
    QString owner;   // whose it is: at the foot of every page, beside its number
    std::vector<Block> blocks;
};

// Called as the work goes on with how much is done, in thousandths; false
// stops the painting.
using Progress = std::function<bool(int permille)>;

enum class PaintResult { Painted, Cancelled, Failed };

// Lays the print-out out on the device's pages and paints them, the page
// number ("Strana 1 z 3") and the owner at the foot of each. Failed when the
// device cannot be painted on.
PaintResult PaintPrintout(const Printout& printout, QPagedPaintDevice& device, const Progress& progress = {});

} // namespace printing
