// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_subset.h"

#include "text/file_error.h"
#include "text/text_encoding.h"
#include "marker_reader.h"
#include "works_scans.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace verzant {

namespace {

// Collects the output and writes it in large chunks; runs of lines that
// already end in CR LF are copied as they stand.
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

    // Bytes of the database whose line ends are all CR LF.
    void Write(std::string_view bytes)
    {
        if (bytes.size() >= kChunkSize) {
            Flush();
            WriteAll(fd_, bytes, path_); // a long run goes out as it stands
        } else {
            Append(bytes);
        }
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
                pending_ += "\r\n";
            } else if (c != '\r') {
                pending_ += c;
            }
        }
        if (!bytes.empty()) {
            endsLine_ = bytes.back() == '\n';
        }
        if (pending_.size() >= kChunkSize) {
            Flush();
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
