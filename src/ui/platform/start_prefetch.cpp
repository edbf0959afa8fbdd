// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/start_prefetch.h"

#include <fontconfig/fontconfig.h>

StartPrefetch::StartPrefetch(std::optional<std::filesystem::path> database) : database_(std::move(database))
{
    // Qt uses the configuration fontconfig loads here; loading it is
    // thread-safe. Apart from the scan, so that a large database is read
    // from the start.
    fontconfig_ = std::thread([]() { FcInit(); });
    if (!database_)
        return;
    std::promise<verzant::DatabaseOverview> overview;
    overview_ = overview.get_future();
    scan_ = std::thread([database = *database_, overview = std::move(overview)]() mutable {
        try {
            overview.set_value(verzant::ScanOverview(database));
        } catch (...) {
            overview.set_exception(std::current_exception());
        }
    });
}

StartPrefetch::~StartPrefetch()
{
    WaitForFonts();
    if (scan_.joinable())
        scan_.join();
}

verzant::DatabaseOverview StartPrefetch::Overview(const std::filesystem::path& database)
{
    if (database_ && *database_ == database && overview_.valid())
        return overview_.get();
    return verzant::ScanOverview(database);
}

void StartPrefetch::WaitForFonts()
{
    if (fontconfig_.joinable())
        fontconfig_.join();
}
