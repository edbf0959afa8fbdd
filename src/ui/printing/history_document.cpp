// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/history_document.h"

#include "printing/page_printer.h"

#include <QAbstractItemModel>
#include <QAbstractButton>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Above this many tests the window offers to print only the latest ones.
constexpr int kAskAbove = 2000;
constexpr int kLatestOffered = 1000;
// About this many rows of tests fill a page.
constexpr int kRowsPerPage = 45;

// The whole text of a cell: its tooltip where the cell shows it shortened.
QString CellText(const QAbstractItemModel& model, int row, int column)
{
    const QModelIndex index = model.index(row, column);
    const QString whole = model.data(index, Qt::ToolTipRole).toString();
    return whole.isEmpty() ? model.data(index, Qt::DisplayRole).toString() : whole;
}

// A table's rows as one text each, its cells apart by a unit separator: a
// long history costs one string a row, shared safely with the painting thread.
printing::TableBlock TableOf(const QAbstractItemModel& model, int rows)
{
    constexpr QChar kSeparator(0x1f);
    printing::TableBlock table;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.headers.append(model.headerData(column, Qt::Horizontal).toString());
    auto texts = std::make_shared<std::vector<QString>>();
    texts->reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        QString text;
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += kSeparator;
            text += CellText(model, row, column);
        }
        texts->push_back(std::move(text));
    }
    table.rows = rows;
    table.row = [texts](int row) { return (*texts)[static_cast<std::size_t>(row)].split(kSeparator); };
    return table;
}

} // namespace

printing::Printout HistoryPrintout(const std::vector<verzant::charts::SuccessPoint>& points,
                                   const QAbstractItemModel& tests, const QAbstractItemModel& missed,
                                   const QString& student, int latestTests)
{
    using printing::TextBlock;
    using printing::TextKind;
    const QString printed = QLocale(QLocale::Czech).toString(QDateTime::currentDateTime(),
                                                            QStringLiteral("d. M. yyyy H:mm"));
    const int rows = latestTests < 0 ? tests.rowCount() : std::min(latestTests, tests.rowCount());
    printing::Printout printout;
    printout.title = QStringLiteral("Moje výsledky");
    printout.owner = student.isEmpty() ? printout.title : student + QStringLiteral(" – ") + printout.title;
    printout.blocks.emplace_back(TextBlock{TextKind::Title, QStringLiteral("Moje výsledky"), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Student: ") + student,
                                           QStringLiteral("Vytištěno ") + printed});
    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Úspěšnost v čase"), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, verzant::charts::SuccessDescription(points), {}});
    printout.blocks.emplace_back(printing::ChartBlock{0.42, [points](QPainter& painter, const QRectF& rect) {
        // The window's chart on a grid of screen pixels, scaled to the page.
        constexpr qreal kScreenDpi = 96;
        const qreal scale = painter.device() ? painter.device()->logicalDpiX() / kScreenDpi : 1;
        painter.translate(rect.topLeft());
        painter.scale(scale, scale);
        QFont font(PrintFontFamily());
        font.setPixelSize(11);
        painter.setFont(font);
        verzant::charts::PaintSuccessChart(
            painter, QRect(0, 0, static_cast<int>(rect.width() / scale), static_cast<int>(rect.height() / scale)),
            points);
    }});
    printout.blocks.emplace_back(TextBlock{
        TextKind::Heading,
        rows < tests.rowCount() ? QStringLiteral("Testy (posledních %1 z %2)")
                                      .arg(QLocale(QLocale::Czech).toString(rows),
                                           QLocale(QLocale::Czech).toString(tests.rowCount()))
                                : QStringLiteral("Testy"),
        {}});
    printout.blocks.emplace_back(TableOf(tests, rows));
    printout.blocks.emplace_back(TextBlock{TextKind::Heading, QStringLiteral("Nejčastější chyby"), {}});
    if (missed.rowCount() > 0)
        printout.blocks.emplace_back(TableOf(missed, missed.rowCount()));
    else
        printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("(žádné chyby)"), {}});
    return printout;
}

std::optional<int> AskHowManyTests(QWidget* parent, int tests)
{
    if (tests <= kAskAbove)
        return tests;
    const QLocale czech(QLocale::Czech);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Moje výsledky"),
                    QStringLiteral("Historie má %1 testů, vytištěná celá zabere asi %2 stran.\n"
                                   "Vytisknout jen posledních %3 testů?")
                        .arg(czech.toString(tests), czech.toString(tests / kRowsPerPage + 1),
                             czech.toString(kLatestOffered)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("KolikTestu"));
    QPushButton* latest = box.addButton(QStringLiteral("Jen &posledních %1").arg(czech.toString(kLatestOffered)),
                                        QMessageBox::AcceptRole);
    latest->setObjectName(QStringLiteral("JenPosledni"));
    QPushButton* all = box.addButton(QStringLiteral("&Všech %1").arg(czech.toString(tests)), QMessageBox::AcceptRole);
    all->setObjectName(QStringLiteral("VsechnyTesty"));
    QPushButton* cancel = box.addButton(QStringLiteral("Storno"), QMessageBox::RejectRole);
    box.setDefaultButton(latest);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == latest)
        return kLatestOffered;
    if (box.clickedButton() == all)
        return tests;
    return std::nullopt;
}
