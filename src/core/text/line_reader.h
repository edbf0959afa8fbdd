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

    // The next line, valid until the next call of NextLine, AtEnd or
    // ForEachLine (any of them may load the next block over it). Empty past
    // the end. Throws FileError on a read error.
    std::string_view NextLine()
    {
        // Inline for the usual line: its end is known from the block scan
        // and it holds no CR but the one of a CR LF.
        if (nextEnd_ < endCount_ && !blockHasLoneCr_) {
            const std::size_t lineEnd = lineEnds_[nextEnd_++];
            const std::string_view line(block_ + begin_, lineEnd - begin_ - (block_[lineEnd - 1] == '\r'));
            begin_ = lineEnd + 1;
            return line;
        }
        return NextLineSlow();
    }

    // The next line as a copy.
    std::string ReadLine() { return std::string(NextLine()); }

    // Hands each further line to visit(std::string_view) until it returns
    // false or the file ends; the same lines as NextLine gives, each valid
    // during its call only. The fastest way through a whole file: the loop
    // keeps its place in registers.
    template <typename Visit>
    void ForEachLine(Visit visit);

private:
    static constexpr std::size_t kBlockSize = 64 * 1024; // positions fit 16 bits

    std::string_view NextLineSlow();
    bool FillBuffer();
    void ScanBlock();
    std::string_view ReadSpanningLine(std::size_t start);

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    char* block_ = nullptr; // the block within buffer_, after one LF byte
    std::size_t begin_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;   // one past the last valid byte in buffer_
    // Found in one pass when a block is read: the position of every LF of the
    // block, and whether the block holds a CR that is not part of a CR LF. In
    // a block without, a CR before an LF is the only CR of its line.
    std::unique_ptr<std::uint16_t[]> lineEnds_;
    std::size_t endCount_ = 0;
    std::size_t nextEnd_ = 0;
    bool blockHasLoneCr_ = false;
    bool fileDone_ = false; // no more bytes come from the file
    std::string longLine_;  // a line that spans blocks is assembled here
};

template <typename Visit>
void LineReader::ForEachLine(Visit visit)
{
    for (;;) {
        if (nextEnd_ < endCount_ && !blockHasLoneCr_) {
            const char* const block = block_;
            const std::uint16_t* const ends = lineEnds_.get();
            const std::size_t count = endCount_;
            std::size_t begin = begin_;
            std::size_t next = nextEnd_;
            bool more = true;
            while (more && next < count) {
                const std::size_t lineEnd = ends[next++];
                more = visit(std::string_view(block + begin, lineEnd - begin - (block[lineEnd - 1] == '\r')));
                begin = lineEnd + 1;
            }
            begin_ = begin;
            nextEnd_ = next;
            if (!more) {
                return;
            }
        }
        if (AtEnd()) {
            return;
        }
        if (nextEnd_ < endCount_ && !blockHasLoneCr_) {
            continue; // a new block
        }
        // A line over blocks, or one in a block with lone CRs.
        if (!visit(NextLineSlow())) {
            return;
        }
    }
}

} // namespace verzant
