// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: any file is opened, checked, migrated or set aside
// without harm; a test recorded into it then reads back whole, and every
// query answers or fails with a FileError, never a crash.
#include "fuzz_file.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "text/file_error.h"

#include <QCoreApplication>

#include <filesystem>
#include <system_error>

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = verzant::fuzz::WriteInput("historie.sqlite", "").parent_path();
    return folder;
}

// Every input starts in an empty folder: no journal, no set-aside file of
// the one before.
void EmptyFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt SQL's drivers need an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace verzant::history;
    EmptyFolder();
    const auto path = verzant::fuzz::WriteInput("historie.sqlite", verzant::fuzz::AsText(data, size));
    try {
        HistoryOptions options;
        options.busyTimeoutMs = 0;
        HistoryStore store(path, options);
        CHECK(store.schemaVersion() >= kSchemaVersion);
        if (store.setAsidePath())
            CHECK(std::filesystem::exists(*store.setAsidePath()));
        const FinishedTest test = SampleTest(7, TestMode::Practice, TestEnd::Clock, 5);
        bool recorded = false;
        if (!store.readOnly()) {
            try {
                store.Record(test);
                recorded = true;
            } catch (const verzant::FileError&) {
            }
        }
        try {
            (void)store.Tests();
            (void)store.TestCount();
            (void)store.MostMissed(20);
            (void)store.TopicSuccesses();
            if (recorded) {
                const auto back = store.Test(test.id);
                CHECK(back.has_value());
                CHECK(back->works.size() == test.works.size());
                CHECK(back->grade == test.grade);
            }
        } catch (const verzant::FileError&) {
            // A file that passed the check yet fails a read is told, not kept silent.
        }
    } catch (const verzant::FileError&) {
    }
    return 0;
}
