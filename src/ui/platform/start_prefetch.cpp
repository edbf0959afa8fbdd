#include "platform/start_prefetch.h"

#include <fontconfig/fontconfig.h>

StartPrefetch::StartPrefetch(std::optional<std::filesystem::path> database) : database_(std::move(database))
{
    std::promise<verzant::DatabaseOverview> overview;
    overview_ = overview.get_future();
    worker_ = std::thread([database = database_, overview = std::move(overview)]() mutable {
        // Qt uses the configuration fontconfig loads here; loading it is
        // thread-safe.
        FcInit();
        if (!database)
            return;
        try {
            overview.set_value(verzant::ScanOverview(*database));
        } catch (...) {
            overview.set_exception(std::current_exception());
        }
    });
}

StartPrefetch::~StartPrefetch()
{
    worker_.join();
}

verzant::DatabaseOverview StartPrefetch::Overview(const std::filesystem::path& database)
{
    if (database_ && *database_ == database && overview_.valid())
        return overview_.get();
    return verzant::ScanOverview(database);
}
