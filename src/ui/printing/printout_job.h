// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/page_layout.h"

#include <QString>
#include <filesystem>
#include <functional>

class QWidget;

// Print-outs painted page by page (page_layout.h), into a PDF file or on a
// printer, on a worker thread while a progress dialog can stop them.

// Writes the print-out as a PDF file, streamed to the file page by page; the
// file holds its old content until the new one is whole (a device or a pipe
// is written straight). Throws FileError; false when the progress stopped it.
bool WritePrintoutPdf(const printing::Printout& printout, const std::filesystem::path& file,
                      const printing::Progress& progress = {});

// Runs the work on a worker thread; a modal progress dialog ("PrubehTisku")
// appears when it takes longer than a moment, and its "Storno" asks the work
// to stop. An exception of the work is thrown here.
printing::PaintResult RunWithProgress(QWidget* parent, const QString& label,
                                      const std::function<printing::PaintResult(const printing::Progress&)>& work);

// "Uložit jako PDF…": the file dialog (suggestedName in the documents
// folder), then the writing under the progress dialog; errors in a box.
void SavePrintoutWithDialog(QWidget* parent, const printing::Printout& printout, const QString& suggestedName);

// "Tisknout…": the print dialog, then the printing under the progress dialog.
void PrintPrintoutWithDialog(QWidget* parent, const printing::Printout& printout);
