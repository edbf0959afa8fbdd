// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/history_document.h"

#include "printing/page_printer.h"
#include "printing/print_html.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

constexpr int kChartObject = QTextFormat::UserObject + 1;

// The success chart as one object in the text, painted as vectors by the
// window's chart code on a grid of screen pixels scaled to the page.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    ChartObject(QObject* parent, std::vector<verzant::charts::SuccessPoint> points)
        : QObject(parent)
        , points_(std::move(points))
    {
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat&) override
    {
        const qreal width = document->pageSize().width() > 0 ? document->pageSize().width() : 600;
        return {width, width * 0.42};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override
    {
        constexpr qreal kScreenDpi = 96;
        const qreal scale = painter->device() ? painter->device()->logicalDpiX() / kScreenDpi : 1;
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(scale, scale);
        QFont font(PrintFontFamily());
        font.setPixelSize(11);
        painter->setFont(font);
        verzant::charts::PaintSuccessChart(
            *painter, QRect(0, 0, static_cast<int>(rect.width() / scale), static_cast<int>(rect.height() / scale)),
            points_);
        painter->restore();
    }

private:
    std::vector<verzant::charts::SuccessPoint> points_;
};

// The whole text of a cell: its tooltip where the cell shows it shortened.
QString CellText(const QAbstractItemModel& model, int row, int column)
{
    const QModelIndex index = model.index(row, column);
    const QString whole = model.data(index, Qt::ToolTipRole).toString();
    return whole.isEmpty() ? model.data(index, Qt::DisplayRole).toString() : whole;
}

QString TableOf(const QAbstractItemModel& model)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                                  "style=\"border-color: #000000; border-style: solid;\"><thead><tr>");
    for (int column = 0; column < model.columnCount(); ++column)
        html += QStringLiteral("<th>%1</th>").arg(Html(model.headerData(column, Qt::Horizontal).toString()));
    html += QStringLiteral("</tr></thead>");
    for (int row = 0; row < model.rowCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < model.columnCount(); ++column)
            html += QStringLiteral("<td>%1</td>").arg(Html(CellText(model, row, column)));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

std::unique_ptr<QTextDocument> HistoryDocument(const std::vector<verzant::charts::SuccessPoint>& points,
                                               const QAbstractItemModel& tests, const QAbstractItemModel& missed)
{
    const QString printed = QLocale(QLocale::Czech).toString(QDateTime::currentDateTime(),
                                                            QStringLiteral("d. M. yyyy H:mm"));
    auto document = PrintDocumentFromHtml(
        QStringLiteral("Moje výsledky"),
        QStringLiteral("<h1>Moje výsledky</h1><p>Vytištěno %1. %2</p><h2>Úspěšnost v čase</h2><p></p>")
            .arg(printed, Html(verzant::charts::SuccessDescription(points))));
    document->documentLayout()->registerHandler(kChartObject, new ChartObject(document.get(), points));
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat chart;
    chart.setObjectType(kChartObject);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), chart);
    cursor.insertHtml(QStringLiteral("<p></p><h2>Testy</h2>") + TableOf(tests));
    cursor.insertHtml(QStringLiteral("<p></p><h2>Nejčastější chyby</h2>") +
                      (missed.rowCount() > 0 ? TableOf(missed) : QStringLiteral("<p>(žádné chyby)</p>")));
    return document;
}

#include "history_document.moc"
