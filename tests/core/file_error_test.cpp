// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons the error reports give for a file that cannot be used.
#include "temp_folder.h"
#include "settings/ini_file.h"
#include "text/file_error.h"
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <sys/stat.h>

namespace verzant {
namespace {

struct ReasonCase {
    int error;
    const char* text;
};

TEST(FileErrorReason, CommonCausesAreCzechTheRestIsTheSystemsText)
{
    const ReasonCase cases[] = {
        {ENOENT, "soubor nebo složka neexistuje"},
        {ENOTDIR, "část cesty není složka"},
        {EACCES, "přístup odepřen"},
        {EPERM, "přístup odepřen"},
        {EISDIR, "je to složka, ne soubor"},
        {ENOSPC, "na disku není místo"},
        {EDQUOT, "na disku není místo"},
        {EROFS, "systém souborů je jen pro čtení"},
        {EIO, "chyba vstupu/výstupu"},
        {ESTALE, "soubor se během čtení změnil"},
    };
    for (const ReasonCase& row : cases) {
        EXPECT_EQ(FileErrorReason(row.error), row.text) << std::strerror(row.error);
    }
    EXPECT_EQ(FileErrorReason(EMFILE), std::generic_category().message(EMFILE));
}

TEST(FileError, MessageNamesPathActionAndCzechReason)
{
    errno = EACCES;
    try {
        ThrowFileError("/data/verzant.ini", "otevřít");
        FAIL() << "no error thrown";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Soubor \"/data/verzant.ini\" nelze otevřít: přístup odepřen.");
    }
}

// A folder where the path expects a folder is a cause that root meets too.
TEST(FileError, RemovingThroughAFileIsReportedInCzech)
{
    TempFolder folder;
    const auto blocker = folder.Write("soubor", "x");
    const auto path = blocker / "aktualni.ini";
    try {
        RemoveFileIfPresent(path);
        FAIL() << "no error thrown";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(std::string(error.what()), "Soubor \"" + path.string() + "\" nelze odstranit: část cesty není složka.");
    }
    RemoveFileIfPresent(folder / "missing.ini");
    RemoveFileIfPresent(blocker);
    EXPECT_FALSE(folder.Exists("soubor"));
}

TEST(FileError, LibraryFilesystemErrorsGetTheSameReasons)
{
    const std::filesystem::filesystem_error named("cannot remove", "/data/aktualni.ini",
                                                  std::error_code(EROFS, std::generic_category()));
    EXPECT_EQ(FileErrorMessage(named),
              "Soubor \"/data/aktualni.ini\" nelze použít: systém souborů je jen pro čtení.");
    const std::filesystem::filesystem_error unnamed("status", std::error_code(ENOSPC, std::generic_category()));
    EXPECT_EQ(FileErrorMessage(unnamed), "Chyba souborového systému: na disku není místo.");
}

// A file to read that is no regular file: a FIFO (its opening would wait
// for a writer for ever), a device that never ends, a folder. Each reader of
// the program refuses it at once with the reason; the settings reader gives
// its defaults, as for a missing file.
TEST(ReadingAFile, FifosDevicesAndFoldersAreRefusedAtOnce)
{
    TempFolder folder;
    const auto fifo = folder / "config.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder / "slozka");
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {{fifo, "není to obyčejný soubor, ale zařízení nebo roura"},
                          {"/dev/zero", "není to obyčejný soubor, ale zařízení nebo roura"},
                          {folder / "slozka", "je to složka, ne soubor"}};
    const std::function<void(const std::filesystem::path&)> readers[] = {
        [](const std::filesystem::path& path) { ReadOnlyFile(path).ReadAll(); },
        // The reader of lines takes a FIFO (another program feeding it), but
        // never a device or a folder.
        [](const std::filesystem::path& path) { LineReader reader(path); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        for (const auto& read : readers) {
            if (&read == &readers[1] && c.path == fifo)
                continue;
            try {
                read(c.path);
                ADD_FAILURE() << "read";
            } catch (const FileError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Soubor \"" + c.path.string() + "\" nelze otevřít: " + c.reason + ".");
            }
        }
        const IniFile settings(c.path);
        EXPECT_EQ(settings.ReadString("Mod", "typ", "výchozí"), "výchozí");
    }
}

} // namespace
} // namespace verzant
