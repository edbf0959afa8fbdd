#include "test_subset.h"

#include "text/file_error.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"
#include "works_scans.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace verzant {

namespace {

// Collects the output and writes it in large chunks.
class SubsetWriter {
public:
    explicit SubsetWriter(const std::filesystem::path& path)
        : path_(path)
    {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            ThrowFileError(path_, "vytvořit");
        }
        pending_.reserve(kChunkSize + 4096);
    }
    ~SubsetWriter()
    {
        if (fd_ >= 0) {
            ::close(fd_); // only after a failure; Close() reports errors
        }
    }
    SubsetWriter(const SubsetWriter&) = delete;
    SubsetWriter& operator=(const SubsetWriter&) = delete;

    void Write(std::string_view bytes) { pending_.append(bytes); }

    void WriteLine(std::string_view text)
    {
        pending_.append(text);
        pending_.append("\r\n");
        if (pending_.size() >= kChunkSize) {
            Flush();
        }
    }

    void Close()
    {
        Flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ThrowFileError(path_, "zavřít");
        }
    }

private:
    static constexpr std::size_t kChunkSize = 64 * 1024;

    void Flush()
    {
        WriteAll(fd_, pending_, path_);
        pending_.clear();
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::string pending_;
};

} // namespace

void WriteTestSubset(const std::filesystem::path& database, const std::filesystem::path& subset,
                     const std::vector<bool>& topicSelected)
{
    LineReader reader(database);
    SubsetWriter writer(subset);

    // Lines before the first header belong to no topic (topic 0). A topic's
    // name line goes with its header, as the topic list reads it.
    // The subset keeps the database's encoding, mark included.
    if (!reader.AtEnd() && reader.StartsWithByteOrderMark()) {
        writer.Write(kUtf8ByteOrderMark);
    }

    std::size_t topic = 0;
    bool nameNext = false;
    bool copying = false;
    reader.ForEachLine([&](std::string_view line) {
        if (nameNext) {
            nameNext = false;
        } else if (line == kTopicHeader) {
            ++topic;
            if (topic > topicSelected.size()) {
                return false;
            }
            copying = topicSelected[topic - 1];
            nameNext = true;
        } else if (copying) {
            writer.WriteLine(line);
        }
        return true;
    });
    writer.Close();
}

} // namespace verzant
