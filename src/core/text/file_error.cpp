#include "file_error.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace verzant {

FileError::FileError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error("Soubor \"" + path.string() + "\" " + reason)
    , path_(path)
{
}

void ThrowFileError(const std::filesystem::path& path, const char* action)
{
    const int error = errno; // before anything else can change it
    throw FileError(path, std::string("nelze ") + action + ": " +
                              std::generic_category().message(error));
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowFileError(path, "zapsat");
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

} // namespace verzant
