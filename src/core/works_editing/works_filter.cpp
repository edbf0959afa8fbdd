// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_filter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant::works_editing {

namespace {

// Each character folded once: lower case, its base letter without marks.
char16_t Folded(char16_t c)
{
    // The table covers the whole 16-bit range and fills as characters turn up, so a character is
    // normalized once and later calls only read its entry.
    static std::array<char16_t, 65536> table{}; // 0: not folded yet
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    char16_t& folded = table[c];
    if (folded == 0) {
        // Form D puts the base letter first and its marks after it, so the front is the letter
        // alone: Č (U+010C) becomes C and a caron, and ends as a plain c.
        const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
        folded = (base.isEmpty() ? QChar(c) : base.front()).toLower().unicode();
        // Zero marks an entry not filled yet, so a zero result gives way to c itself, which is at
        // least 128 here.
        if (folded == 0)
            folded = c;
    }
    return folded;
}

// Needle and works both pass through here, so equal folded characters give equal bytes and a byte
// search is enough. Each 16-bit unit is encoded alone: ł (U+0142) becomes C5 82, while č folds to
// c and takes one byte.
void AppendFolded(std::string& into, const QString& text)
{
    for (const QChar qc : text) {
        const char16_t c = Folded(qc.unicode());
        if (c < 0x80) {
            into += static_cast<char>(c);
        } else if (c < 0x800) {
            into += static_cast<char>(0xC0 | (c >> 6));
            into += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            into += static_cast<char>(0xE0 | (c >> 12));
            into += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            into += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

std::string FoldForSearch(const QString& text)
{
    std::string folded;
    folded.reserve(static_cast<std::size_t>(text.size()));
    AppendFolded(folded, text);
    return folded;
}

void WorksFilter::Build(const WorksDocument& document)
{
    folded_.clear();
    starts_.clear();
    places_.clear();
    for (int t = 0; t < document.TopicCount(); ++t) {
        for (int w = 0; w < document.WorkCount(t); ++w) {
            // Recorded before anything is appended, so the offset is where this work begins.
            // "Krakatit" by Karel Čapek becomes "krakatit", a tab, "capek karel" and a newline, 21
            // bytes, so a work after it starts 21 further on.
            starts_.push_back(folded_.size());
            places_.push_back({t, w});
            for (const Record& record : document.WorkAt(t, w).records) {
                if (&record == &document.WorkAt(t, w).records.front()) {
                    AppendFolded(folded_, document.Text(record.title));
                }
                folded_ += '\t';
                AppendFolded(folded_, document.Text(record.surname));
                folded_ += ' ';
                AppendFolded(folded_, document.Text(record.firstName));
            }
            // The newline keeps a needle without one from matching across the end of one work and
            // the start of the next.
            folded_ += '\n';
        }
    }
    // The extra entry gives the last work an end as well, so SearchAll and Narrow can read
    // starts_[work + 1] for every work.
    starts_.push_back(folded_.size());
    built_ = true;
    // Indexes kept from an earlier Build would point into the old places_, so the whole search
    // state goes back to that of an empty text.
    lastNeedle_.clear();
    matched_.clear();
    shorter_.clear();
    matches_ = places_;
}

// The reference is to a member that the next call or Build overwrites.
const std::vector<Place>& WorksFilter::Matches(const QString& text)
{
    const std::string needle = FoldForSearch(text);
    if (needle == lastNeedle_ && !matches_.empty())
        return matches_;
    // Stale indexes may stay in matched_; the empty lastNeedle_ keeps the next call from narrowing
    // them.
    if (needle.empty()) {
        matches_ = places_;
        lastNeedle_.clear();
        shorter_.clear();
        return matches_;
    }
    const auto before = std::find_if(shorter_.begin(), shorter_.end(),
                                     [&needle](const auto& entry) { return entry.first == needle; });
    if (before != shorter_.end()) {
        // After "c", "ca" and "cap", shorter_ holds "c" and "ca". Going back to "ca" takes its
        // matches and drops that entry, leaving "c" for the next Backspace. The copy must come
        // before the erase.
        matched_ = before->second;
        shorter_.erase(before, shorter_.end());
    } else if (!lastNeedle_.empty() && needle.find(lastNeedle_) != std::string::npos) {
        // Saved before either search overwrites matched_. The old text may stand anywhere in the
        // new one, so "apek" narrows to "capek" too. Of 1000 works, 251 matches lead to SearchAll
        // and 250 to Narrow.
        shorter_.emplace_back(lastNeedle_, matched_);
        // One search of the whole text beats a search per work while most
        // works still match.
        if (matched_.size() * 4 > places_.size())
            SearchAll(needle);
        else
            Narrow(needle);
    } else {
        shorter_.clear();
        SearchAll(needle);
    }
    lastNeedle_ = needle;
    matches_.clear();
    matches_.reserve(matched_.size());
    for (const std::uint32_t work : matched_)
        matches_.push_back(places_[work]);
    return matches_;
}

namespace {

// Where the needle's first bytes stand next, at or after `at`: one byte
// through memchr, two through 16 places compared at once (memmem is several
// times slower on the short needles typed first). `end` when nowhere.
const char* NextStart(const char* at, const char* end, const std::string& needle)
{
    // The needle must not be empty; Matches answers that case before any search.
    if (needle.size() == 1) {
        const void* hit = std::memchr(at, needle[0], static_cast<std::size_t>(end - at));
        return hit ? static_cast<const char*>(hit) : end;
    }
    const char first = needle[0];
    const char second = needle[1];
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i seconds = _mm_set1_epi8(second);
    // Two loads of 16 bytes, one shifted by one, read 17 bytes in all, so fewer left go to the
    // plain loop below.
    while (end - at >= 17) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const int mask =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds)));
        if (mask != 0)
            return at + __builtin_ctz(static_cast<unsigned>(mask));
        // All 16 starting places were tested, the last against the byte after the block, so no
        // pair is missed between blocks.
        at += 16;
    }
#endif
    for (; end - at >= 2; ++at) {
        if (at[0] == first && at[1] == second)
            return at;
    }
    return end;
}

} // namespace

// One pass over the whole text; after a hit the search goes on at the next work.
void WorksFilter::SearchAll(const std::string& needle)
{
    matched_.clear();
    const char* const begin = folded_.data();
    const char* const end = begin + folded_.size();
    const char* at = begin;
    std::size_t work = 0;
    while (at < end) {
        const char* start = NextStart(at, end, needle);
        if (start == end)
            break;
        // NextStart compares at most two bytes, so the rest is checked here, the length first so
        // that memcmp stays inside the text.
        if (static_cast<std::size_t>(end - start) < needle.size() ||
            std::memcmp(start, needle.data(), needle.size()) != 0) {
            at = start + 1;
            continue;
        }
        const auto offset = static_cast<std::size_t>(start - begin);
        // Hits come at rising offsets, so work only moves forward. With starts 0, 21 and 40, a hit
        // at 30 is work 1 and the search goes on at 40, which lists a work once and in file order.
        while (starts_[work + 1] <= offset)
            ++work;
        matched_.push_back(static_cast<std::uint32_t>(work));
        at = begin + starts_[work + 1];
    }
}

// Only the works matched last can hold a text that holds the last one.
void WorksFilter::Narrow(const std::string& needle)
{
    // Kept indexes move to the front of the same vector; kept never passes the reading position,
    // so no unread index is overwritten and the order stays.
    std::size_t kept = 0;
    for (const std::uint32_t work : matched_) {
        const std::string_view text(folded_.data() + starts_[work], starts_[work + 1] - starts_[work]);
        if (text.find(needle) != std::string_view::npos)
            matched_[kept++] = work;
    }
    matched_.resize(kept);
}

} // namespace verzant::works_editing
