// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program run as a user runs it: from a prefix the user cannot
// write to, with per-user folders of its own, ended by a logout's SIGTERM.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::filesystem::path kPrefix = VERZANT_TEST_PREFIX;
const std::filesystem::path kInstalledProgram = kPrefix / "bin" / "verzant";

using namespace std::chrono_literals;

// Every file under the folder with its size and time, to see that nothing
// was written there.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    return files;
}

// A user's own folders and the environment a desktop gives the program.
class UserFolders {
public:
    UserFolders()
    {
        for (const char* name : {"data", "system-data", "config", "cache", "runtime"}) {
            std::filesystem::create_directories(root / name);
            std::filesystem::permissions(root / name, std::filesystem::perms::owner_all);
        }
    }

    std::vector<std::string> Environment(bool withDisplay) const
    {
        std::vector<std::string> environment{
            "PATH=/usr/bin:/bin",
            "HOME=" + root.path().string(),
            "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_DATA_DIRS=" + (root / "system-data").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_CACHE_HOME=" + (root / "cache").string(),
            "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
        };
        if (withDisplay)
            environment.push_back("QT_QPA_PLATFORM=offscreen");
        return environment;
    }

    // Hands the folders to another user, for a run as that user.
    void GiveTo(const char* user) const
    {
        const std::string command = "chown -R " + std::string(user) + " " + root.path().string();
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::filesystem::path Config() const { return root / "config" / "verzant" / "config.ini"; }
    std::filesystem::path Data() const { return root / "data" / "verzant" / "verzant.ini"; }

    TempFolder root;
};

struct Finished {
    int status = -1;
    std::string output;
};

class Child {
public:
    Child(std::vector<std::string> arguments, const std::vector<std::string>& environment)
    {
        char pattern[] = "/tmp/verzant-output-XXXXXX";
        outputFd_ = ::mkstemp(pattern);
        ::unlink(pattern);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(outputFd_, STDOUT_FILENO);
            std::vector<char*> argv;
            for (auto& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            std::vector<std::string> copy = environment;
            std::vector<char*> envp;
            for (auto& variable : copy)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(outputFd_);
    }

    // Whether the program has set its own handler for SIGTERM.
    bool CatchesSigterm() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }

    bool WaitUntilItCatchesSigterm()
    {
        for (auto waited = 0ms; waited < 20s; waited += 10ms) {
            if (CatchesSigterm())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    void Signal(int signal) const { ::kill(pid_, signal); }

    Finished Wait()
    {
        Finished result;
        for (auto waited = 0ms; waited < 20s; waited += 10ms) {
            if (::waitpid(pid_, &result.status, WNOHANG) == pid_) {
                finished_ = true;
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::lseek(outputFd_, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t count; (count = ::read(outputFd_, buffer, sizeof buffer)) > 0;)
            result.output.append(buffer, static_cast<std::size_t>(count));
        return result;
    }

private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    bool finished_ = false;
};

bool ExitedWith(const Finished& finished, int code)
{
    return WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == code;
}

std::string Read(const std::filesystem::path& file)
{
    return TempFolder::ReadFile(file);
}

} // namespace

TEST(InstalledProgram, HelpAndVersionNeedNoDisplay)
{
    const UserFolders user;
    {
        Child child({kInstalledProgram.string(), "--version"}, user.Environment(false));
        const Finished finished = child.Wait();
        EXPECT_TRUE(ExitedWith(finished, 0)) << finished.status;
        EXPECT_EQ(finished.output, "verzant 1.0\n");
    }
    {
        Child child({kInstalledProgram.string(), "--help"}, user.Environment(false));
        const Finished finished = child.Wait();
        EXPECT_TRUE(ExitedWith(finished, 0)) << finished.status;
        EXPECT_NE(finished.output.find("Použití:"), std::string::npos) << finished.output;
        EXPECT_NE(finished.output.find("--version"), std::string::npos) << finished.output;
        EXPECT_EQ(finished.output.find("quit-after-show"), std::string::npos) << finished.output;
    }
}

TEST(InstalledProgram, QuitAfterShowEndsAtTheFirstFrameWritingNoSettings)
{
    const UserFolders user;
    Child child({kInstalledProgram.string(), "--quit-after-show"}, user.Environment(true));
    const Finished finished = child.Wait();

    EXPECT_TRUE(ExitedWith(finished, 0)) << finished.status;
    EXPECT_FALSE(std::filesystem::exists(user.Config()));
}

TEST(InstalledProgram, UsesTheShippedDatabaseAndTheUsersFoldersAndEndsCleanlyOnSigterm)
{
    const UserFolders user;
    const auto before = Snapshot(kPrefix);
    Child child({kInstalledProgram.string()}, user.Environment(true));
    ASSERT_TRUE(child.WaitUntilItCatchesSigterm());
    child.Signal(SIGTERM);
    const Finished finished = child.Wait();

    EXPECT_TRUE(ExitedWith(finished, 0)) << finished.status;
    // Settings are written only after the database was found and read.
    const std::string settings = Read(user.Config());
    EXPECT_NE(settings.find("[Okruhy]\r\n1=0\r\n"), std::string::npos) << settings;
    EXPECT_EQ(Snapshot(kPrefix), before);
    EXPECT_TRUE(std::filesystem::is_empty(user.root / "runtime"));
}

TEST(InstalledProgram, DatabaseInTheUsersDataFolderWinsOverTheShippedOne)
{
    const UserFolders user;
    std::filesystem::create_directories(user.Data().parent_path());
    TempFolder::WriteFile(user.Data(), "-*-\r\nPrvní\r\n++\r\nDílo\r\nAutor\r\n\r\n-*-\r\nDruhý\r\n++\r\nJiné\r\nJiný\r\n\r\n");
    Child child({kInstalledProgram.string()}, user.Environment(true));
    ASSERT_TRUE(child.WaitUntilItCatchesSigterm());
    child.Signal(SIGTERM);
    ASSERT_TRUE(ExitedWith(child.Wait(), 0));

    const std::string settings = Read(user.Config());
    EXPECT_NE(settings.find("[Okruhy]\r\n1=0\r\n2=0\r\nShowCount=1\r\n"), std::string::npos) << settings;
}

// A copy of the program with its database in a folder the user cannot write
// to (a school share): it reads the database there and writes nothing there.
// Root may write anywhere, so as root it runs as "nobody".
TEST(InstalledProgram, CopyInAFolderTheUserCannotWriteToKeepsItsSettingsInTheUsersFolder)
{
    const UserFolders user;
    const TempFolder share;
    std::filesystem::copy_file(VERZANT_BUILT_PROGRAM, share / "verzant");
    share.Write("verzant.ini", "-*-\r\nOkruh\r\n++\r\nDílo\r\nAutor\r\n\r\n");
    std::filesystem::permissions(share.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                   std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::vector<std::string> command{(share / "verzant").string()};
    if (::geteuid() == 0) {
        user.GiveTo("nobody");
        command.insert(command.begin(),
                       {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
    }
    const auto before = Snapshot(share.path());
    Child child(command, user.Environment(true));
    ASSERT_TRUE(child.WaitUntilItCatchesSigterm());
    child.Signal(SIGTERM);
    const Finished finished = child.Wait();
    std::filesystem::permissions(share.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    EXPECT_TRUE(ExitedWith(finished, 0)) << finished.status;
    EXPECT_NE(Read(user.Config()).find("[Okruhy]\r\n1=0\r\nShowCount=1\r\n"), std::string::npos);
    EXPECT_EQ(Snapshot(share.path()), before);
}
