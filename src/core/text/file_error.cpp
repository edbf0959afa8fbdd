#include "file_error.h"

#include <cerrno>
#include <system_error>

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

} // namespace verzant
