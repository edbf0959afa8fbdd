// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons the error reports give for a file that cannot be used.
#include "full_disk.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <system_error>

namespace verzant {
namespace {

// Each cause as the system reports it, met for real: the message names the
// path, the action and a Czech reason, never the system's English text.
TEST(FileErrorReason, CausesMetForRealGetCzechReasons)
{
    TempFolder folder;
    const auto file = folder.Write("soubor", "x");
    const auto failure = [](const std::function<void()>& use) {
        try {
            use();
        } catch (const FileError& error) {
            return std::string(error.what());
        }
        return std::string("no error thrown");
    };
    const auto quoted = [](const std::filesystem::path& path) { return "Soubor \"" + path.string() + "\" "; };

    const auto missing = folder / "chybi.ini";
    EXPECT_EQ(failure([&] { ReadOnlyFile{missing}; }),
              quoted(missing) + "nelze otevřít: soubor nebo složka neexistuje.");
    const auto throughFile = file / "aktualni.ini";
    EXPECT_EQ(failure([&] { ReadOnlyFile{throughFile}; }), quoted(throughFile) + "nelze otevřít: část cesty není složka.");
    EXPECT_EQ(failure([&] { ReadOnlyFile(folder.path()).ReadAll(); }),
              quoted(folder.path()) + "nelze číst: je to složka, ne soubor.");

    FullDisk disk;
    if (disk.skipReason().empty()) {
        ASSERT_TRUE(disk.Fill());
        const auto full = disk.path() / "config.ini";
        const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(failure([&] { WriteAll(fd, std::string(8192, 'x'), full); }),
                  quoted(full) + "nelze zapsat: na disku není místo.");
        ::close(fd);
    }
}

// The causes a user meets under two numbers read the same; a cause without a
// Czech text keeps the system's own.
TEST(FileErrorReason, KindredCausesReadTheSameTheRestIsTheSystemsText)
{
    EXPECT_EQ(FileErrorReason(EPERM), FileErrorReason(EACCES));
    EXPECT_EQ(FileErrorReason(EDQUOT), FileErrorReason(ENOSPC));
    for (const int error : {EACCES, ENOSPC, EROFS, EIO, ESTALE})
        EXPECT_NE(FileErrorReason(error), std::generic_category().message(error)) << std::strerror(error);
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

} // namespace
} // namespace verzant
