// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/page_layout.h"

#include "printing/page_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <map>

namespace printing {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

bool IsOneLetterWord(QChar letter)
{
    return QStringView(u"aikosuvzAIKOSUVZ").contains(letter);
}

bool OpensWord(QChar before)
{
    return before.isSpace() || before == u'(' || before == u'„' || before == u'"';
}

// One piece of a block on a page: a text or a chart whole, or the rows
// [first, end) of a table under its header.
struct Piece {
    std::size_t block = 0;
    int first = 0;
    int end = 0;
    qreal top = 0;
    qreal height = 0;
    qreal before = 0; // the room above a text that does not open its page
};
using Page = std::vector<Piece>;

class PageFlow {
public:
    explicit PageFlow(QPagedPaintDevice& device)
        : device_(device)
        , dpi_(device.logicalDpiY())
    {
        const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
        footFont_ = Font(TextKind::Small);
        const qreal footHeight = 2.5 * QFontMetricsF(footFont_, &device).height();
        width_ = paintRect.width();
        height_ = paintRect.height() - footHeight;
        footHeight_ = footHeight;
        cellFont_ = Font(TextKind::Body);
        cellFont_.setPointSizeF(10);
        headerFont_ = cellFont_;
        headerFont_.setBold(true);
    }

    qreal Mm(qreal millimetres) const { return millimetres * dpi_ / 25.4; }
    qreal Pt(qreal points) const { return points * dpi_ / 72.0; }

    QFont Font(TextKind kind) const
    {
        QFont font(PrintFontFamily());
        switch (kind) {
        case TextKind::Title:
            font.setPointSizeF(16);
            font.setBold(true);
            break;
        case TextKind::Heading:
            font.setPointSizeF(13);
            font.setBold(true);
            break;
        case TextKind::Body:
            font.setPointSizeF(10.5);
            break;
        case TextKind::Small:
            font.setPointSizeF(8);
            break;
        }
        return font;
    }

    QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }

    qreal SpaceBefore(TextKind kind) const
    {
        return kind == TextKind::Heading ? Pt(12) : kind == TextKind::Title ? 0 : Pt(2);
    }
    qreal SpaceAfter(TextKind kind) const { return kind == TextKind::Body || kind == TextKind::Small ? Pt(3) : Pt(4); }

    QStringList TextLines(const TextBlock& text) const
    {
        const QFontMetricsF metrics = Metrics(Font(text.kind));
        const qreal right = text.right.isEmpty() ? 0 : metrics.horizontalAdvance(text.right) + Mm(4);
        return WrapText(metrics, TieShortWords(text.text), width_ - right);
    }

    qreal TextHeight(const TextBlock& text) const
    {
        return static_cast<qreal>(TextLines(text).size()) * Metrics(Font(text.kind)).lineSpacing() +
               SpaceAfter(text.kind);
    }

    qreal ChartHeight(const ChartBlock& chart) const { return width_ * chart.heightRatio + Pt(4); }

    // The columns' left edges and the right edge: the shares given, else
    // widths that fit the header and the first rows, where the page allows.
    std::vector<qreal> ColumnLefts(const TableBlock& table) const
    {
        const auto known = lefts_.find(&table);
        if (known != lefts_.end())
            return known->second;
        const std::vector<qreal> widths = table.widths.empty() ? FittedWidths(table) : table.widths;
        std::vector<qreal> lefts{0};
        for (const qreal share : widths)
            lefts.push_back(lefts.back() + share * width_);
        lefts.back() = width_;
        lefts_.emplace(&table, lefts);
        return lefts;
    }

    std::vector<qreal> FittedWidths(const TableBlock& table) const
    {
        constexpr int kRowsMeasured = 200;
        const std::size_t columns = static_cast<std::size_t>(table.headers.size());
        std::vector<qreal> longestWord(columns, 0);
        std::vector<qreal> natural(columns, 0);
        // A header may wrap: only its longest word counts, and the rows' whole texts.
        const auto measure = [&](const QStringList& cells, const QFontMetricsF& metrics, bool header) {
            for (std::size_t column = 0; column < columns && column < static_cast<std::size_t>(cells.size());
                 ++column) {
                const QString cell = TieShortWords(cells[static_cast<qsizetype>(column)]);
                for (const QString& line : cell.split(u'\n')) {
                    QString shown = line;
                    shown.replace(kNoBreakSpace, u' ');
                    if (!header || table.rows == 0)
                        natural[column] = std::max(natural[column], metrics.horizontalAdvance(shown));
                    for (QString word : line.split(u' '))
                        longestWord[column] = std::max(longestWord[column],
                                                       metrics.horizontalAdvance(word.replace(kNoBreakSpace, u' ')));
                }
            }
        };
        measure(table.headers, Metrics(headerFont_), true);
        const QFontMetricsF cellMetrics = Metrics(cellFont_);
        for (int row = 0; row < std::min(table.rows, kRowsMeasured); ++row)
            measure(table.row(row), cellMetrics, false);
        qreal naturalSum = 0;
        qreal fixedSum = 0;
        qreal flexibleSum = 0;
        for (std::size_t column = 0; column < columns; ++column) {
            longestWord[column] += 2 * PadX() + 1;
            natural[column] = std::max(natural[column] + 2 * PadX() + 1, longestWord[column]);
            naturalSum += natural[column];
            // Columns whose text is one word (dates, counts, grades) keep their width.
            if (natural[column] <= longestWord[column] * 1.01)
                fixedSum += natural[column];
            else
                flexibleSum += natural[column];
        }
        std::vector<qreal> widths(columns, 1.0 / static_cast<qreal>(std::max<std::size_t>(columns, 1)));
        if (naturalSum <= width_) {
            for (std::size_t column = 0; column < columns; ++column)
                widths[column] = natural[column] / naturalSum;
        } else if (fixedSum < width_ && flexibleSum > 0) {
            // The widest texts give way first: every flexible column is capped
            // at one width (never below its longest word), the cap found so
            // that the columns fill the page.
            const auto widthAt = [&](std::size_t column, qreal cap) {
                const bool fixed = natural[column] <= longestWord[column] * 1.01;
                return fixed ? natural[column] : std::min(natural[column], std::max(cap, longestWord[column]));
            };
            qreal low = 0;
            qreal high = width_;
            for (int step = 0; step < 40; ++step) {
                const qreal cap = (low + high) / 2;
                qreal sum = 0;
                for (std::size_t column = 0; column < columns; ++column)
                    sum += widthAt(column, cap);
                (sum > width_ ? high : low) = cap;
            }
            qreal sum = 0;
            for (std::size_t column = 0; column < columns; ++column)
                sum += widths[column] = widthAt(column, low);
            for (qreal& share : widths)
                share /= sum;
        } else {
            for (std::size_t column = 0; column < columns; ++column)
                widths[column] = natural[column] / naturalSum;
        }
        return widths;
    }

    std::vector<QStringList> CellLines(const TableBlock& table, const QStringList& cells, const QFont& font) const
    {
        const QFontMetricsF metrics = Metrics(font);
        const std::vector<qreal> lefts = ColumnLefts(table);
        std::vector<QStringList> lines;
        for (std::size_t column = 0; column + 1 < lefts.size(); ++column) {
            const QString cell = column < static_cast<std::size_t>(cells.size()) ? cells[static_cast<qsizetype>(column)]
                                                                                : QString();
            lines.push_back(WrapText(metrics, TieShortWords(cell), lefts[column + 1] - lefts[column] - 2 * PadX()));
        }
        return lines;
    }

    qreal PadX() const { return Mm(1.2); }
    qreal PadY() const { return Mm(0.8); }

    qreal RowHeight(qreal minMillimetres, const std::vector<QStringList>& lines, const QFont& font) const
    {
        qsizetype most = 1;
        for (const QStringList& cell : lines)
            most = std::max(most, cell.size());
        const QFontMetricsF metrics = Metrics(font);
        const qreal text = static_cast<qreal>(most - 1) * metrics.lineSpacing() + metrics.height() + 2 * PadY();
        return std::max(text, Mm(minMillimetres));
    }

    qreal HeaderHeight(const TableBlock& table) const
    {
        return RowHeight(0, CellLines(table, table.headers, headerFont_), headerFont_);
    }

    qreal BodyRowHeight(const TableBlock& table, int row) const
    {
        return RowHeight(table.minRowMillimetres, CellLines(table, table.row(row), cellFont_), cellFont_);
    }

    // What must stand on the page under a heading: the first line, the
    // chart, or the table's header with its first row.
    qreal StartHeight(const Block& block) const
    {
        if (const auto* text = std::get_if<TextBlock>(&block))
            return SpaceBefore(text->kind) + Metrics(Font(text->kind)).lineSpacing();
        if (const auto* chart = std::get_if<ChartBlock>(&block))
            return ChartHeight(*chart);
        if (const auto* table = std::get_if<TableBlock>(&block))
            return HeaderHeight(*table) + (table->rows > 0 ? BodyRowHeight(*table, 0) : 0);
        return 0;
    }

    std::vector<Page> Paginate(const Printout& printout, const Progress& progress, int rowsInAll, bool* cancelled)
    {
        std::vector<Page> pages(1);
        qreal y = 0;
        int rowsDone = 0;
        const auto newPage = [&]() {
            pages.emplace_back();
            y = 0;
        };
        const auto placeWhole = [&](std::size_t index, qreal height, qreal before, qreal keepWith) {
            if (y > 0 && y + before + height + keepWith > height_) {
                newPage();
                before = 0;
            }
            pages.back().push_back({index, 0, 0, y, before + height, before});
            y += before + height;
        };
        for (std::size_t index = 0; index < printout.blocks.size(); ++index) {
            const Block& block = printout.blocks[index];
            if (const auto* text = std::get_if<TextBlock>(&block)) {
                const qreal keepWith = text->kind == TextKind::Heading && index + 1 < printout.blocks.size()
                                           ? StartHeight(printout.blocks[index + 1])
                                           : 0;
                placeWhole(index, TextHeight(*text), y > 0 ? SpaceBefore(text->kind) : 0, keepWith);
            } else if (const auto* chart = std::get_if<ChartBlock>(&block)) {
                placeWhole(index, ChartHeight(*chart), 0, 0);
            } else if (std::holds_alternative<PageBreakBlock>(block)) {
                if (!pages.back().empty())
                    newPage();
            } else if (const auto* table = std::get_if<TableBlock>(&block)) {
                const qreal header = HeaderHeight(*table);
                int row = 0;
                while (row < table->rows || (row == 0 && table->rows == 0)) {
                    Piece piece{index, row, row, y, header, 0};
                    while (row < table->rows) {
                        const qreal height = BodyRowHeight(*table, row);
                        const bool alone = y == 0 && piece.end == piece.first; // taller than a page: clipped
                        if (!alone && y + piece.height + height > height_)
                            break;
                        piece.height += height;
                        piece.end = ++row;
                        if (progress && ++rowsDone % 200 == 0 && !progress(300 * rowsDone / std::max(rowsInAll, 1))) {
                            *cancelled = true;
                            return pages;
                        }
                    }
                    if (piece.end == piece.first && table->rows > 0) {
                        newPage();
                        continue;
                    }
                    pages.back().push_back(piece);
                    y += piece.height + Pt(4);
                    if (row >= table->rows)
                        break;
                    newPage();
                }
            }
        }
        return pages;
    }

    void PaintText(QPainter& painter, const TextBlock& text, const Piece& piece) const
    {
        const QFont font = Font(text.kind);
        const QFontMetricsF metrics = Metrics(font);
        painter.setFont(font);
        qreal baseline = piece.top + piece.before + metrics.ascent();
        if (!text.right.isEmpty())
            painter.drawText(QPointF(width_ - metrics.horizontalAdvance(text.right), baseline), text.right);
        for (const QString& line : TextLines(text)) {
            painter.drawText(QPointF(0, baseline), line);
            baseline += metrics.lineSpacing();
        }
    }

    void PaintRow(QPainter& painter, const TableBlock& table, const std::vector<QStringList>& lines, qreal top,
                  qreal height, const QFont& font, bool header) const
    {
        const std::vector<qreal> lefts = ColumnLefts(table);
        const QFontMetricsF metrics = Metrics(font);
        if (header)
            painter.fillRect(QRectF(0, top, width_, height), QColor(0xe4, 0xe4, 0xe4));
        painter.setFont(font);
        for (std::size_t column = 0; column < lines.size(); ++column) {
            const qreal textHeight =
                static_cast<qreal>(lines[column].size() - 1) * metrics.lineSpacing() + metrics.height();
            // Rows with room to write keep their text in the middle.
            qreal baseline = top + std::max(PadY(), (height - textHeight) / 2) + metrics.ascent();
            for (const QString& line : lines[column]) {
                painter.drawText(QPointF(lefts[column] + PadX(), baseline), line);
                baseline += metrics.lineSpacing();
            }
        }
        for (const qreal left : lefts)
            painter.drawLine(QPointF(left, top), QPointF(left, top + height));
        painter.drawLine(QPointF(0, top), QPointF(width_, top));
        painter.drawLine(QPointF(0, top + height), QPointF(width_, top + height));
    }

    void PaintTable(QPainter& painter, const TableBlock& table, const Piece& piece) const
    {
        qreal top = piece.top;
        const qreal header = HeaderHeight(table);
        PaintRow(painter, table, CellLines(table, table.headers, headerFont_), top, header, headerFont_, true);
        top += header;
        for (int row = piece.first; row < piece.end; ++row) {
            const std::vector<QStringList> lines = CellLines(table, table.row(row), cellFont_);
            const qreal height = RowHeight(table.minRowMillimetres, lines, cellFont_);
            PaintRow(painter, table, lines, top, height, cellFont_, false);
            top += height;
        }
    }

    PaintResult Paint(const Printout& printout, const Progress& progress)
    {
        int rowsInAll = 0;
        for (const Block& block : printout.blocks)
            if (const auto* table = std::get_if<TableBlock>(&block))
                rowsInAll += table->rows;
        bool cancelled = false;
        const std::vector<Page> pages = Paginate(printout, progress, rowsInAll, &cancelled);
        if (cancelled)
            return PaintResult::Cancelled;

        QPainter painter;
        if (!painter.begin(&device_))
            return PaintResult::Failed;
        QPen pen(Qt::black);
        pen.setWidthF(Pt(0.5));
        const int pageCount = static_cast<int>(pages.size());
        for (int number = 0; number < pageCount; ++number) {
            if (number > 0)
                device_.newPage();
            painter.setPen(pen);
            painter.save();
            painter.setClipRect(QRectF(0, 0, width_, height_));
            for (const Piece& piece : pages[static_cast<std::size_t>(number)]) {
                const Block& block = printout.blocks[piece.block];
                if (const auto* text = std::get_if<TextBlock>(&block)) {
                    PaintText(painter, *text, piece);
                } else if (const auto* table = std::get_if<TableBlock>(&block)) {
                    PaintTable(painter, *table, piece);
                } else if (const auto* chart = std::get_if<ChartBlock>(&block)) {
                    painter.save();
                    chart->paint(painter, QRectF(0, piece.top, width_, width_ * chart->heightRatio));
                    painter.restore();
                }
            }
            painter.restore();
            painter.setPen(Qt::black);
            painter.setFont(footFont_);
            const QRectF foot(0, height_, width_, footHeight_);
            painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, printout.owner);
            painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Strana %1 z %2").arg(number + 1).arg(pageCount));
            if (progress && !progress(300 + 700 * (number + 1) / pageCount)) {
                painter.end();
                return PaintResult::Cancelled;
            }
        }
        return painter.end() ? PaintResult::Painted : PaintResult::Failed;
    }

private:
    QPagedPaintDevice& device_;
    qreal dpi_;
    qreal width_ = 0;
    qreal height_ = 0;
    qreal footHeight_ = 0;
    QFont footFont_;
    QFont cellFont_;
    QFont headerFont_;
    mutable std::map<const TableBlock*, std::vector<qreal>> lefts_;
};

} // namespace

QString TieShortWords(const QString& text)
{
    QString tied = text;
    for (qsizetype i = 0; i + 1 < tied.size(); ++i) {
        if (tied[i + 1] == u' ' && IsOneLetterWord(tied[i]) && (i == 0 || OpensWord(tied[i - 1])))
            tied[i + 1] = kNoBreakSpace;
    }
    return tied;
}

QStringList WrapText(const QFontMetricsF& metrics, const QString& text, qreal width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString whole = paragraph;
        whole.replace(kNoBreakSpace, u' ');
        if (metrics.horizontalAdvance(whole) <= width) {
            lines.append(whole);
            continue;
        }
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            word.replace(kNoBreakSpace, u' ');
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            // Only a word wider than a whole line is cut between its letters.
            while (word.size() > 1 && metrics.horizontalAdvance(word) > width) {
                qsizetype cut = word.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(word.left(cut)) > width)
                    --cut;
                lines.append(word.left(cut));
                word = word.mid(cut);
            }
            line = word;
        }
        lines.append(line);
    }
    return lines;
}

PaintResult PaintPrintout(const Printout& printout, QPagedPaintDevice& device, const Progress& progress)
{
    PageFlow flow(device);
    return flow.Paint(printout, progress);
}

} // namespace printing
