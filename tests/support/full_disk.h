// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own (tmpfs), mounted for one test, that can be
// filled to its last byte so that the next write fails with the system's own
// "no space left". Mounting needs root; without it `skipReason` says why and
// the test skips. Unmounted and removed when the object goes away.
class FullDisk {
public:
    explicit FullDisk(const char* size = "256k")
    {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("verzant-full-" + std::to_string(device()) + std::to_string(device()));
        if (::geteuid() != 0) {
            skipReason_ = "a file system of its own can only be mounted as root";
            return;
        }
        std::filesystem::create_directories(path_);
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("verzant-test", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            skipReason_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Empty when the file system is there.
    const std::string& skipReason() const { return skipReason_; }
    const std::filesystem::path& path() const { return path_; }

    // Takes the rest of the space with one file, to the last byte: big
    // pieces first, then single bytes until the system refuses one. Returns
    // whether the disk ended full.
    bool Fill() const
    {
        const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::string piece(4096, 'x');
        for (std::size_t size = piece.size(); size > 0; size = size == 1 ? 0 : 1)
            while (::write(fd, piece.data(), size) > 0) {
            }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    std::filesystem::path path_;
    std::string skipReason_;
    bool mounted_ = false;
};
