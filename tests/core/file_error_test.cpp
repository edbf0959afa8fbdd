// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons the error reports give for a file that cannot be used.
#include "full_disk.h"
#include "temp_folder.h"
#include "settings/ini_file.h"
#include "text/file_error.h"
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <system_error>
#include <sys/stat.h>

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
    const int folderFd = ::open(folder.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    char byte = 0;
    EXPECT_EQ(failure([&] { ReadSome(folderFd, &byte, 1, folder.path()); }),
              quoted(folder.path()) + "nelze číst: je to složka, ne soubor.");
    ::close(folderFd);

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
