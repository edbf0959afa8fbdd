// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/guarded.h"

#include "platform/message_box.h"
#include "text/file_error.h"

#include <QString>
#include <exception>
#include <filesystem>

QString ErrorReportText(const std::exception& error)
{
    // The library's own file errors are English; ours name the cause in Czech.
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error))
        return QString::fromStdString(verzant::FileErrorMessage(*fileError));
    return QString::fromUtf8(error.what());
}

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorReport(ErrorReportText(error));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Neznámá chyba."));
    }
}
