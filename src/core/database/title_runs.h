// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/marker_reader.h"
#include "database/works_scans.h"

#include <optional>
#include <string_view>

namespace verzant {

// The records of a file as the draw counts them: every record marker line
// opens one, also a marker standing where a title should, and the line after
// it is the record's title (empty after a marker on the file's last line). A
// record starts a new title unless its title equals the title of the record
// before it. That title stays in the reader's chunk (KeepLine), so memory is
// that of the longest title and nothing is copied in the usual case.
class TitleRuns {
public:
    explicit TitleRuns(MarkerReader& reader) : reader_(reader) {}

    // Reads on to the next record that starts a new title and gives its
    // title, valid until the reader reads on; nothing at the end of the file.
    std::optional<std::string_view> NextTitle()
    {
        for (;;) {
            if (!titleNext_) {
                const MarkerReader::Marker marker = reader_.NextMarker();
                if (marker == MarkerReader::Marker::None) {
                    return std::nullopt;
                }
                titleNext_ = marker == MarkerReader::Marker::Record;
            } else if (const std::string_view line = reader_.NextLine(); TakeLine(line)) {
                return line;
            }
        }
    }

    // For a reading that takes the lines itself, the draw's part of it: the
    // line to come is a record's title.
    bool TitleNext() const { return titleNext_; }

    // A record marker found with NextMarker.
    void TakeRecordMarker() { titleNext_ = true; }

    // A line read with NextLine, every one of them in file order: true when
    // it is the title of a record that starts a new title.
    bool TakeLine(std::string_view line)
    {
        const bool title = titleNext_;
        titleNext_ = line == kRecordMarker;
        if (!title || (anyTitle_ && line == reader_.KeptLine())) {
            return false;
        }
        anyTitle_ = true;
        reader_.KeepLine(line);
        return true;
    }

private:
    MarkerReader& reader_;
    bool titleNext_ = false;
    bool anyTitle_ = false;
};

} // namespace verzant
