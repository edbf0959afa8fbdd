// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file is saved whole: after any failure or kill it holds the old
// settings or the new ones, byte for byte, never a mix and never nothing.
#include "full_disk.h"
#include "settings/stored_options.h"
#include "settings/whole_file.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <QIODevice>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <algorithm>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace verzant {
namespace {

// The user's own file: comments and keys of their own, a few of the
// program's keys to be changed.
std::string OldSettings()
{
    std::string text = "; moje poznámky\r\n[Pozadi]\r\nPrizpusobit=0\r\nsoubor=/home/zak/obr.jpg\r\n";
    text += "[Okruhy]\r\n1=0\r\n2=1\r\n[Vlastni]\r\nklic=hodnota\n";
    return text;
}

class WriteStepGuard {
public:
    explicit WriteStepGuard(WriteStep step) { SetWriteStep(std::move(step)); }
    ~WriteStepGuard() { SetWriteStep({}); }
};

struct FailCase {
    const char* name;
    // How much of the new content gets written before the write fails.
    double writtenPart;
};

class FailingWriteTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailingWriteTest, LeavesTheOldFileByteForByte)
{
    TempFolder folder;
    const auto path = folder.Write("config.ini", OldSettings());
    const WriteStepGuard failing([](QIODevice& file, std::string_view bytes) {
        const auto part = static_cast<qint64>(static_cast<double>(bytes.size()) * GetParam().writtenPart);
        file.write(bytes.data(), part);
        errno = ENOSPC;
        return false;
    });

    StoredOptions options;
    options.topics = {true, true, true};
    try {
        SaveOptions(path, options);
        FAIL() << "the save reported success";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("config.ini\" nelze zapsat"), std::string::npos) << error.what();
    }
    EXPECT_EQ(folder.Read("config.ini"), OldSettings());
    // Nothing is left behind beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, FailingWriteTest,
                         ::testing::Values(FailCase{"AtTheFirstByte", 0.0}, FailCase{"Halfway", 0.5},
                                           FailCase{"AtTheLastByte", 0.99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSave, KeepsTheUsersLinesAndCreatesAMissingFolder)
{
    TempFolder folder;
    const auto path = folder.Write("config.ini", OldSettings());
    StoredOptions options;
    options.topics = {true, false, true};
    options.mode = "Real";
    SaveOptions(path, options);
    EXPECT_EQ(folder.Read("config.ini"),
              "; moje poznámky\r\n[Pozadi]\r\nPrizpusobit=1\r\nPouzivat=0\r\n"
              "[Okruhy]\r\n1=1\r\n2=0\r\n3=1\r\nShowCount=1\r\n[Vlastni]\r\nklic=hodnota\n"
              "[Cas]\r\nPouzivat=0\r\n[Mod]\r\ntyp=Real\r\n[Zaobleni]\r\npouzivat=0\r\n[Jmeno]\r\nnepouzivat=0\r\n[Hlaseni]\r\npocty=0\r\n"
              "[Hodnoceni]\r\ntolerantni=0\r\n");

    const auto nested = folder / "config" / "verzant" / "config.ini";
    SaveOptions(nested, options);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

TEST(SettingsSave, PlaceThatCannotTakeTheFileIsAnError)
{
    // A folder where the file should be: the save cannot replace it, also
    // for root.
    TempFolder folder;
    std::filesystem::create_directory(folder / "config.ini");
    EXPECT_THROW(SaveWholeFile(folder / "config.ini", "x=1\r\n"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config.ini"));
}

TEST(SettingsSave, FullDiskLeavesTheOldFileByteForByte)
{
    const FullDisk disk;
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const auto path = disk.path() / "config.ini";
    TempFolder::WriteFile(path, OldSettings());
    ASSERT_TRUE(disk.Fill());

    StoredOptions options;
    options.topics = {true, true, true};
    try {
        SaveOptions(path, options);
        FAIL() << "the save reported success on a full disk";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("config.ini\" nelze zapsat: na disku není místo."),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(TempFolder::ReadFile(path), OldSettings());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 2); // with the filler
}

// ---------------------------------------------------------------- killed

int RunHelper(const std::filesystem::path& settings, std::optional<std::chrono::microseconds> killAfter)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(VERZANT_SAVE_HELPER, VERZANT_SAVE_HELPER, settings.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(SettingsSave, KilledAtRandomMomentsLeavesTheOldFileOrTheNewOne)
{
    TempFolder folder;
    // Long enough that the save itself takes a measurable part of the run.
    std::string old = OldSettings();
    for (int line = 0; old.size() < 1024 * 1024; ++line)
        old += "; řádek " + std::to_string(line) + " poznámek, které program nechává, jak jsou\r\n";
    const auto path = folder.Write("config.ini", old);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunHelper(path, std::nullopt), 0);
    const auto lifetime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const std::string saved = folder.Read("config.ini");
    ASSERT_NE(saved, old);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, lifetime.count());
    int oldKept = 0;
    int newWritten = 0;
    for (int run = 0; run < 50; ++run) {
        folder.Write("config.ini", old);
        const auto killAfter = std::chrono::microseconds(moment(random));
        RunHelper(path, killAfter);
        const std::string found = folder.Read("config.ini");
        ASSERT_TRUE(found == old || found == saved)
            << "run " << run << ", killed after " << killAfter.count() << " us: " << found.size() << " bytes";
        ++(found == old ? oldKept : newWritten);
        // QSaveFile links its unnamed file under a temporary name and renames
        // that over the old one; a kill between the two leaves that name
        // behind, holding the whole new file. Nothing else may be left.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "config.ini")
                continue;
            ASSERT_EQ(name.size(), std::string("config.ini.XXXXXX").size()) << "run " << run << " left " << name;
            ASSERT_EQ(name.rfind("config.ini.", 0), 0u) << "run " << run << " left " << name;
            EXPECT_EQ(folder.Read(name), saved) << "run " << run << " left a torn " << name;
            std::filesystem::remove(entry.path());
        }
    }
    RecordProperty("old_kept", oldKept);
    RecordProperty("new_written", newWritten);
}

} // namespace
} // namespace verzant

namespace verzant {
namespace {

// As root in a mount namespace of its own, on a tmpfs that allows device
// nodes: a /dev/null-like and a /dev/full-like node, a FIFO, a link to a
// device and a folder, each given as the file to write. Each is refused with
// the reason and stays what it was; nothing is left beside them. Runs in a
// child (a namespace is per process, and this one has threads); returns the
// faults found, one a line.
std::string SaveIntoEveryKindOfNode()
{
    std::string faults;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
    const std::filesystem::path dev = std::filesystem::temp_directory_path() / ("verzant-dev-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dev);
    if (::mount("verzant-dev", dev.c_str(), "tmpfs", MS_NOSUID, "size=64k,mode=0755") != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    struct Node {
        const char* name;
        mode_t type;
        dev_t device;
    };
    const Node nodes[] = {{"null", S_IFCHR, makedev(1, 3)}, {"full", S_IFCHR, makedev(1, 7)}, {"roura", S_IFIFO, 0}};
    for (const Node& node : nodes)
        if (::mknod((dev / node.name).c_str(), node.type | 0666, node.device) != 0)
            faults += std::string("mknod ") + node.name + ": " + std::strerror(errno) + "\n";
    std::filesystem::create_symlink(dev / "null", dev / "odkaz");
    std::filesystem::create_directory(dev / "slozka");
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dev))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    for (const char* name : {"null", "full", "roura", "odkaz", "slozka"}) {
        struct stat old {};
        ::stat((dev / name).c_str(), &old);
        try {
            SaveWholeFile(dev / name, "%PDF-1.4\n");
            faults += std::string(name) + ": written\n";
        } catch (const FileError& error) {
            const std::string expected = std::string(name) == "slozka" ? "je to složka, ne soubor"
                                                                       : "není to obyčejný soubor";
            if (std::string(error.what()).find(expected) == std::string::npos)
                faults += std::string(name) + ": " + error.what() + "\n";
        }
        struct stat now {};
        ::stat((dev / name).c_str(), &now);
        if ((now.st_mode & S_IFMT) != (old.st_mode & S_IFMT) || now.st_rdev != old.st_rdev || now.st_ino != old.st_ino)
            faults += std::string(name) + ": replaced\n";
    }
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dev))
        after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    if (after != before)
        faults += "files left beside the nodes\n";
    ::umount2(dev.c_str(), MNT_DETACH);
    std::filesystem::remove(dev);
    return faults;
}

TEST(SettingsSave, DevicesFifosAndFoldersAreRefusedAndStayWhatTheyAre)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "device nodes can only be made as root";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const std::string faults = SaveIntoEveryKindOfNode();
        [[maybe_unused]] const ssize_t written = ::write(report[1], faults.data(), faults.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string faults;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        faults.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended with a signal";
    if (faults.rfind("no mount namespace", 0) == 0 || faults.rfind("no tmpfs", 0) == 0)
        GTEST_SKIP() << faults;
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace verzant
