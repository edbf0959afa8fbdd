// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Exportovat…" of the works editor: a save dialog in the Documents folder
// for an OpenDocument spreadsheet, an Excel workbook or a CSV file, then the
// export of works_export/works_export.h. The editor hands over the bytes of
// its document (saved or not) and the topics chosen (none: all of them).

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

class QWidget;

// Asks for the file and writes it; a failure is told in a box. Returns the
// file written, empty when the user gave none or the export failed.
QString ExportWorksWithDialog(QWidget* parent, std::string_view database, const QStringList& topics);

// The export without the dialog (tests, and the dialog's second half): the
// rows written, or none after a failure told in a box.
std::optional<int> ExportWorksTo(const QString& file, std::string_view database, const QStringList& topics);
