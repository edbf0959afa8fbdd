// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

// Collects the output and writes it in large chunks. Lines that already end
// in CR LF are copied as they stand, a run of neighbouring lines at a time.
class SubsetWriter {
public:
    explicit SubsetWriter(const std::filesystem::path& path)
        : path_(path)
    {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            ThrowFileError(path_, "vytvořit");
        }
        pending_.reserve(2 * kChunkSize);
    }
    ~SubsetWriter()
    {
        if (fd_ >= 0) {
            ::close(fd_); // only after a failure; Close() reports errors
        }
    }
    SubsetWriter(const SubsetWriter&) = delete;
    SubsetWriter& operator=(const SubsetWriter&) = delete;

    void Write(std::string_view bytes)
    {
        EndRun();
        Append(bytes);
    }

    void WriteLine(std::string_view text, bool crLfFollows)
    {
        if (crLfFollows && text.data() == runEnd_) {
            runEnd_ += text.size() + 2;
            return;
        }
        EndRun();
        if (crLfFollows) {
            runBegin_ = text.data();
            runEnd_ = text.data() + text.size() + 2;
            return;
        }
        Append(text);
        Append("\r\n");
    }

    // Called before the bytes of the run are overwritten.
    void EndRun()
    {
        if (runBegin_ != runEnd_) {
            Append(std::string_view(runBegin_, static_cast<std::size_t>(runEnd_ - runBegin_)));
        }
        runBegin_ = nullptr;
        runEnd_ = nullptr;
    }

    void Close()
    {
        EndRun();
        Flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ThrowFileError(path_, "zavřít");
        }
    }

private:
    static constexpr std::size_t kChunkSize = 128 * 1024;

    void Append(std::string_view bytes)
    {
        pending_.append(bytes);
        if (pending_.size() >= kChunkSize) {
            Flush();
        }
    }

    void Flush()
    {
        WriteAll(fd_, pending_, path_);
        pending_.clear();
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::string pending_;
    const char* runBegin_ = nullptr; // lines to copy as they stand, not yet in pending_
    const char* runEnd_ = nullptr;
};

// Lines before the first header belong to no topic (topic 0). A topic's name
// line goes with its header, as the topic list reads it.
class TopicCopier {
public:
    TopicCopier(SubsetWriter& writer, const std::vector<bool>& topicSelected)
        : writer_(writer)
        , topicSelected_(topicSelected)
    {
    }

    bool operator()(std::string_view line, bool crLfFollows)
    {
        if (nameNext_) {
            nameNext_ = false;
        } else if (line == kTopicHeader) {
            ++topic_;
            if (topic_ > topicSelected_.size()) {
                return false;
            }
            copying_ = topicSelected_[topic_ - 1];
            nameNext_ = true;
        } else if (copying_) {
            writer_.WriteLine(line, crLfFollows);
        }
        return true;
    }

    void BlockDone() { writer_.EndRun(); }

private:
    SubsetWriter& writer_;
    const std::vector<bool>& topicSelected_;
    std::size_t topic_ = 0;
    bool nameNext_ = false;
    bool copying_ = false;
};

} // namespace

void WriteTestSubset(const std::filesystem::path& database, const std::filesystem::path& subset,
                     const std::vector<bool>& topicSelected)
{
    LineReader reader(database);
    SubsetWriter writer(subset);
    // The subset keeps the database's encoding, mark included.
    if (!reader.AtEnd() && reader.StartsWithByteOrderMark()) {
        writer.Write(kUtf8ByteOrderMark);
    }
    reader.ForEachLine(TopicCopier(writer, topicSelected));
    writer.Close();
}

} // namespace verzant
