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
#include <QSqlQuery>
#include <QVariant>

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
        // The file may hold answers of that id already (with no test of it).
        const auto answersOf = [&store](const QString& id) {
            QSqlQuery count(store.database());
            count.prepare(QStringLiteral("SELECT COUNT(*) FROM answers WHERE test_id = ?"));
            count.addBindValue(id);
            return count.exec() && count.next() ? count.value(0).toInt() : -1;
        };
        const int answersBefore = store.readOnly() ? -1 : answersOf(test.id);
        bool recorded = false;
        if (!store.readOnly() && answersBefore >= 0) {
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
                CHECK(back->works.size() == test.works.size() + static_cast<std::size_t>(answersBefore));
                CHECK(back->grade == test.grade);
            }
        } catch (const verzant::FileError&) {
            // A file that passed the check yet fails a read is told, not kept silent.
        }
    } catch (const verzant::FileError&) {
    }
    return 0;
}
