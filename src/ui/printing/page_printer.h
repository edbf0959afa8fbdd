// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

class QPageLayout;
class QPrinter;
class QWidget;

// What every print-out shares: its fonts, its paper and margins, and asking
// for the PDF file or the printer.

// The fonts of every print-out: they carry every Czech letter.
QString PrintFontFamily();

// A4 with the print-outs' margins.
QPageLayout A4Layout();
// The resolution of the PDFs written.
inline constexpr int kPdfResolution = 300;

// Asks for the PDF file to write, offering suggestedName in the documents
// folder; nothing when the user gives up.
std::optional<std::filesystem::path> AskPdfFile(QWidget* parent, const QString& suggestedName);

// The print dialog on the system's printer; nothing when the user gives up.
// Without any printer installed a box says so and points to the PDF.
std::unique_ptr<QPrinter> AskPrinter(QWidget* parent, const QString& documentName);

// Without any printer installed, says so in a box that points to the PDF and
// returns true; with one, returns false and shows nothing.
bool ToldThereIsNoPrinter();
