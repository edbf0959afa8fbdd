// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>

class QPagedPaintDevice;
class QTextDocument;
class QWidget;

// Print-outs: a text document laid out on the pages of a printer or a PDF,
// with the page number at the foot of every page.

// The fonts of every print-out: they carry every Czech letter.
QString PrintFontFamily();

// Lays the document out on the device's pages and paints them. False when
// the device cannot be painted on.
bool PaintDocument(QTextDocument& document, QPagedPaintDevice& device);

// The document as a PDF on A4 paper.
QByteArray PdfBytes(QTextDocument& document);

// Writes the document as a PDF file. Throws FileError.
void SavePdf(QTextDocument& document, const std::filesystem::path& file);

// "Uložit jako PDF…": asks for the file (suggestedName in the documents
// folder) and writes it; a file that cannot be written is reported in a box.
void SavePdfWithDialog(QWidget* parent, QTextDocument& document, const QString& suggestedName);

// "Tisknout…": the print dialog and the print-out on the system's paper size;
// without any printer installed a box says so and points to the PDF.
void PrintWithDialog(QWidget* parent, QTextDocument& document);

// Without any printer installed, says so in a box that points to the PDF and
// returns true; with one, returns false and shows nothing.
bool ToldThereIsNoPrinter();
