// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/scan/marker_reader.h"
#include "database/works_scans.h"

#include <cstddef>
#include <cstdint>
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
            } else {
                const std::string_view line = reader_.NextLine();
                titleNext_ = line == kRecordMarker;
                if (StartsNewTitle(line)) {
                    return line;
                }
            }
        }
    }

    // Passes over the records that come next as far as the reader can tell
    // their titles apart in bulk, up to most new titles, and tells how many
    // started a new title; the last of them is kept (Kept).
    std::size_t PassRecords(std::size_t most = SIZE_MAX)
    {
        return anyTitle_ && !titleNext_ ? reader_.PassRecordsCountingNewTitles(most) : 0;
    }
    std::string_view Kept() const { return reader_.KeptLine(); }

    // For a reading that finds the records itself, taking them in file
    // order: whether the record of this title starts a new title. Inlined
    // even where several readings use it: a call for every record costs
    // more than its work.
    [[gnu::always_inline]] bool StartsNewTitle(std::string_view title)
    {
        if (anyTitle_ && title == reader_.KeptLine()) {
            return false;
        }
        anyTitle_ = true;
        reader_.KeepLine(title);
        return true;
    }

private:
    MarkerReader& reader_;
    bool titleNext_ = false;
    bool anyTitle_ = false;
};

} // namespace verzant
