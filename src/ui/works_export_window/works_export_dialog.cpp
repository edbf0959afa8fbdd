// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_export_window/works_export_dialog.h"

#include "platform/file_places.h"
#include "platform/message_box.h"
#include "platform/spoken.h"
#include "text/file_error.h"
#include "works_export/works_export.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace {

// These texts are both offered in the dialog and compared with the filter it hands back, so both
// uses must share one constant: a differing text would fall through to .ods.
const QString kOds = QStringLiteral("Tabulka OpenDocument (*.ods)");
const QString kXlsx = QStringLiteral("Sešit Excel (*.xlsx)");
const QString kCsv = QStringLiteral("Soubor CSV (*.csv)");

} // namespace

// The format follows from the file's name, and an unrecognised one is refused before any export
// starts. A FileError ends as a box and an empty optional; other exceptions pass on to the caller.
std::optional<int> ExportWorksTo(const QString& file, std::string_view database, const QStringList& topics)
{
    const std::filesystem::path target(QFile::encodeName(file).toStdString());
    const auto format = verzant::works_export::FormatOfFile(target);
    if (!format) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Soubor \"%1\" nemá příponu .ods, .xlsx ani .csv.").arg(file));
        return std::nullopt;
    }
    try {
        return verzant::works_export::ExportWorks(database, topics, target, *format);
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

QString ExportWorksWithDialog(QWidget* parent, std::string_view database, const QStringList& topics)
{
    // Goes in as the filter selected first and comes back as the one the user left selected.
    QString chosenFilter = kOds;
    QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportovat seznam děl"),
                                                QDir(file_places::SaveFolder()).filePath(QStringLiteral("dila.ods")),
                                                kOds + QStringLiteral(";;") + kXlsx + QStringLiteral(";;") + kCsv,
                                                &chosenFilter);
    if (file.isEmpty())
        return {};
    // A name typed without its extension gets the chosen type's.
    if (!verzant::works_export::FormatOfFile(std::filesystem::path(QFile::encodeName(file).toStdString())))
        file += chosenFilter == kXlsx ? QStringLiteral(".xlsx") : chosenFilter == kCsv ? QStringLiteral(".csv")
                                                                                     : QStringLiteral(".ods");
    // A bare "dila" with the Excel filter arrives here as "dila.xlsx", while "dila.csv" keeps its
    // own extension whatever the filter says.
    const std::optional<int> rows = ExportWorksTo(file, database, topics);
    // Tests for a value, not for a number above zero: an export of 0 rows counts as done.
    if (!rows)
        return {};
    // Nothing on the screen changes: the user hears where the rows went.
    if (parent != nullptr)
        AnnounceNews(parent, QStringLiteral("Exportováno do souboru %1, záznamů: %2.").arg(file).arg(*rows));
    return file;
}
