// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_subset.h"

#include "text/file_error.h"
#include "text/text_encoding.h"
#include "database/scan/marker_reader.h"
#include "works_scans.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>

namespace verzant {

namespace {

// Collects the output in one aligned buffer and writes it a whole buffer at
// a time, so that every write starts at an aligned place in the file and in
// memory: the kernel copies an aligned write a third faster than any other
// (AMD Zen 3), more than the copy into the buffer costs. Copying the runs
// inside the kernel instead (copy_file_range from the database) measured
// slower here, since the search has read those bytes already.
class SubsetWriter {
public:
    explicit SubsetWriter(const std::filesystem::path& path)
        : path_(path)
        , buffer_(new (std::align_val_t{kAlignment}) char[kChunkSize])
    {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            ThrowFileError(path_, "vytvořit");
        }
    }
    ~SubsetWriter()
    {
        if (fd_ >= 0) {
            ::close(fd_); // only after a failure; Close() reports errors
        }
    }
    SubsetWriter(const SubsetWriter&) = delete;
    SubsetWriter& operator=(const SubsetWriter&) = delete;

    // Bytes of the database whose line ends are all CR LF.
    void Write(std::string_view bytes)
    {
        Append(bytes);
        if (!bytes.empty()) {
            endsLine_ = bytes.back() == '\n';
        }
    }

    void WriteByteOrderMark() { Append(kUtf8ByteOrderMark); }

    // Bytes of the database, each line end written as CR LF and every other
    // CR left out (a CR is no text).
    void WriteLines(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (c == '\n') {
                Put('\r');
                Put('\n');
            } else if (c != '\r') {
                Put(c);
            }
        }
        if (!bytes.empty()) {
            endsLine_ = bytes.back() == '\n';
        }
    }

    // A last line without its line end gets one.
    void EndLastLine()
    {
        if (!endsLine_) {
            Append("\r\n");
            endsLine_ = true;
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
    static constexpr std::size_t kChunkSize = 128 * 1024;
    static constexpr std::size_t kAlignment = 64;

    struct AlignedDelete {
        void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{kAlignment}); }
    };

    void Append(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t count = std::min(kChunkSize - size_, bytes.size());
            std::memcpy(buffer_.get() + size_, bytes.data(), count);
            size_ += count;
            bytes.remove_prefix(count);
            if (size_ == kChunkSize) {
                Flush();
            }
        }
    }

    void Put(char c)
    {
        buffer_[size_++] = c;
        if (size_ == kChunkSize) {
            Flush();
        }
    }

    void Flush()
    {
        WriteAll(fd_, std::string_view(buffer_.get(), size_), path_);
        size_ = 0;
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::unique_ptr<char[], AlignedDelete> buffer_;
    std::size_t size_ = 0;
    bool endsLine_ = true;
};

// Takes what the reader passes over between topic headers: the lines of the
// topic after its name line, copied as they stand when their line ends are
// CR LF already.
class TopicCopier : public MarkerReader::PassedBytes {
public:
    explicit TopicCopier(SubsetWriter& writer)
        : writer_(writer)
    {
    }

    void Pass(std::string_view bytes, bool crLfOnly) override
    {
        if (!copying) {
            return;
        }
        if (crLfOnly) {
            writer_.Write(bytes);
        } else {
            writer_.WriteLines(bytes);
        }
    }

    bool copying = false;

private:
    SubsetWriter& writer_;
};

} // namespace

void WriteTestSubset(const std::filesystem::path& database, const std::filesystem::path& subset,
                     const std::vector<bool>& topicSelected)
{
    MarkerReader reader(database);
    SubsetWriter writer(subset);
    // The subset keeps the database's encoding, mark included.
    if (reader.StartsWithByteOrderMark()) {
        writer.WriteByteOrderMark();
    }
    // Lines before the first header belong to no topic and are not copied;
    // a topic's name line goes with its header, as the topic list reads it.
    TopicCopier copier(writer);
    std::size_t topic = 0;
    while (reader.NextTopicHeader(copier) == MarkerReader::Marker::Topic && topic < topicSelected.size()) {
        copier.copying = topicSelected[topic++];
        reader.NextLine();
    }
    if (copier.copying) {
        writer.EndLastLine();
    }
    writer.Close();
}

} // namespace verzant
