// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/page_printer.h"

#include "platform/file_places.h"

#include "platform/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

constexpr qreal kMarginMillimetres = 18;

} // namespace

QPageLayout A4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                       QPageLayout::Millimeter);
}

QString PrintFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

std::optional<std::filesystem::path> AskPdfFile(QWidget* parent, const QString& suggestedName)
{
    QFileDialog dialog(parent, QStringLiteral("Uložit jako PDF"),
                       QDir(file_places::SaveFolder()).filePath(suggestedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Dokumenty PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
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

std::unique_ptr<QPrinter> AskPrinter(QWidget* parent, const QString& documentName)
{
    if (ToldThereIsNoPrinter())
        return nullptr;
    // The printer's own paper size, as the system has it set.
    auto printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter().isNull()
                                                  ? QPrinterInfo::availablePrinters().constFirst()
                                                  : QPrinterInfo::defaultPrinter(),
                                              QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                            QPageLayout::Millimeter);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

