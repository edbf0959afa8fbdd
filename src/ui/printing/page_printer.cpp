// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/page_printer.h"

#include "platform/message_box.h"
#include "settings/whole_file.h"
#include "text/file_error.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextDocument>

namespace {

constexpr qreal kMarginMillimetres = 18;
constexpr int kPdfResolution = 300;

QPageLayout A4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                       QPageLayout::Millimeter);
}

QString PageNumberText(int page, int pages)
{
    return QStringLiteral("Strana %1 z %2").arg(page).arg(pages);
}

} // namespace

QString PrintFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

bool PaintDocument(QTextDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QFont footFont(PrintFontFamily());
    footFont.setPointSizeF(8);
    const qreal footHeight = 2.5 * QFontMetricsF(footFont, &device).height();
    const QSizeF body(paintRect.width(), paintRect.height() - footHeight);

    // The document is measured in the device's own units, so that its fonts
    // keep their point sizes on any resolution.
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setPageSize(body);
    const int pages = std::max(document.pageCount(), 1);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        // A block that begins on the next page must not be drawn here, if clipped away.
        context.clip = shown.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), body.width(), footHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         PageNumberText(page + 1, pages));
    }
    const bool painted = painter.end();
    // The device may go away before the document does.
    document.documentLayout()->setPaintDevice(nullptr);
    return painted;
}

QByteArray PdfBytes(QTextDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(A4Layout());
        writer.setCreator(QStringLiteral("Verzant"));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        PaintDocument(document, writer);
    }
    return bytes;
}

void SavePdf(QTextDocument& document, const std::filesystem::path& file)
{
    const QByteArray bytes = PdfBytes(document);
    verzant::SaveWholeFile(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SavePdfWithDialog(QWidget* parent, QTextDocument& document, const QString& suggestedName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, QStringLiteral("Uložit jako PDF"), QDir(folder).filePath(suggestedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Dokumenty PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    try {
        SavePdf(document, std::filesystem::path(QFile::encodeName(chosen).toStdString()));
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

bool ToldThereIsNoPrinter()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return false;
    ShowMessage(MessageKind::Information,
                QStringLiteral("Není nainstalována žádná tiskárna.\rDokument můžete uložit jako PDF tlačítkem "
                               "„Uložit jako PDF…“ a vytisknout ho jinde."));
    return true;
}

void PrintWithDialog(QWidget* parent, QTextDocument& document)
{
    if (ToldThereIsNoPrinter())
        return;
    // The printer's own paper size, as the system has it set.
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().constFirst()
                                                              : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(document.metaInformation(QTextDocument::DocumentTitle));
    printer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                           QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PaintDocument(document, printer))
        ShowMessage(MessageKind::Error, QStringLiteral("Dokument nelze vytisknout na tiskárně „%1“.")
                                            .arg(printer.printerName()));
}
