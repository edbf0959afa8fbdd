#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace verzant {

// Reads a text file line by line, in large blocks.
//  - CR LF or LF ends a line; a CR not followed by LF is dropped from the text.
//  - Ctrl+Z (byte 26) ends the file: nothing after it is read.
//  - A last line without a line end is read whole; a file ending with a line
//    end has no further empty line.
//  - Reading past the end gives empty lines.
// Memory use does not depend on the file's size, only on the longest line.
class LineReader {
public:
    // Throws FileError when the file cannot be opened.
    explicit LineReader(const std::filesystem::path& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // True when no further line can be read.
    bool AtEnd();

    // The next line, valid until the next call. Empty past the end.
    // Throws FileError on a read error.
    std::string_view NextLine();

    // The next line as a copy.
    std::string ReadLine() { return std::string(NextLine()); }

private:
    bool FillBuffer();

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;   // one past the last valid byte in buffer_
    bool fileDone_ = false; // no more bytes come from the file
    std::string longLine_;  // a line that spans blocks is assembled here
};

} // namespace verzant
