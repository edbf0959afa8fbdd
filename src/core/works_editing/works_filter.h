// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "works_document.h"

#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace verzant::works_editing {

// Case and diacritics aside, as a teacher types a search: "capek" finds
// "Čapek". The text folded to bytes (UTF-8 of the folded characters).
std::string FoldForSearch(const QString& text);

// The works whose title or authors hold a typed text, answered at every key
// press: the folded text of every work is built once, and a longer text
// that holds the last one searches only the last one's matches.
class WorksFilter {
public:
    // Takes every work of the document, in file order.
    void Build(const WorksDocument& document);
    bool Built() const { return built_; }
    void Forget() { built_ = false; }

    // The works holding the text, in file order; every work for an empty text.
    const std::vector<Place>& Matches(const QString& text);

private:
    void SearchAll(const std::string& needle);
    void Narrow(const std::string& needle);

    bool built_ = false;
    std::string folded_;               // every work's folded text, each ended by '\n'
    std::vector<std::size_t> starts_;  // where each work's text starts, and the end
    std::vector<Place> places_;        // of each work
    std::vector<std::uint32_t> matched_; // indexes of the works matched last
    std::string lastNeedle_;
    // The matches of the shorter texts typed before, so that Backspace finds
    // its answer without a search.
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> shorter_;
    std::vector<Place> matches_;
};

} // namespace verzant::works_editing
