#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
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
    bool AtEnd() { return begin_ == end_ && !FillBuffer(); }

    // The next line, valid until the next call of NextLine or AtEnd (either
    // may load the next block over it). Empty past the end.
    // Throws FileError on a read error.
    std::string_view NextLine()
    {
        // Inline for the usual line: its end is known from the block scan
        // and it holds no CR but the one of a CR LF.
        if (nextEnd_ < endCount_ && !blockHasLoneCr_) {
            const std::uint32_t entry = lineEnds_[nextEnd_++];
            const std::size_t lineEnd = entry >> 1;
            const std::string_view line(buffer_.data() + begin_, lineEnd - begin_ - (entry & 1));
            begin_ = lineEnd + 1;
            return line;
        }
        return NextLineSlow();
    }

    // The next line as a copy.
    std::string ReadLine() { return std::string(NextLine()); }

private:
    std::string_view NextLineSlow();
    bool FillBuffer();
    void ScanBlock();
    std::string_view ReadSpanningLine(std::size_t start);

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;   // one past the last valid byte in buffer_
    // Found in one pass when a block is read: every LF of the block as
    // (position << 1) | (1 when a CR stands right before it), and whether the
    // block holds a CR that is not part of a CR LF.
    std::unique_ptr<std::uint32_t[]> lineEnds_;
    std::size_t endCount_ = 0;
    std::size_t nextEnd_ = 0;
    bool blockHasLoneCr_ = false;
    bool fileDone_ = false; // no more bytes come from the file
    std::string longLine_;  // a line that spans blocks is assembled here
};

} // namespace verzant
