// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/works_scans.h"

#include <filesystem>
#include <future>
#include <optional>
#include <thread>

// Start-up work that needs no application object, done on other cores while
// the QApplication connects to the display: fontconfig's configuration (else
// parsed when the first text is measured) and the start-up pass over the
// works database. Build it before the QApplication.
class StartPrefetch {
public:
    explicit StartPrefetch(std::optional<std::filesystem::path> database);
    ~StartPrefetch();
    StartPrefetch(const StartPrefetch&) = delete;
    StartPrefetch& operator=(const StartPrefetch&) = delete;

    // The start-up questions about `database`: the pass already made when it
    // is the file prefetched (once), else a pass now. Throws as
    // verzant::ScanOverview does.
    verzant::DatabaseOverview Overview(const std::filesystem::path& database);
    // Waits for fontconfig's configuration. Call it before the first text is
    // measured: fontconfig does not share a load under way, so Qt would
    // parse the whole configuration a second time beside it.
    void WaitForFonts();

private:
    std::optional<std::filesystem::path> database_;
    std::future<verzant::DatabaseOverview> overview_;
    std::thread fontconfig_;
    std::thread scan_;
};
