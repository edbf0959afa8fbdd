// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_generator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

namespace verzant::bench {

namespace {

// splitmix64: tiny, and its output is fixed by its definition.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    {
    }

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // From lowest to highest, both included.
    int Between(int lowest, int highest)
    {
        return lowest + static_cast<int>(Next() % static_cast<std::uint64_t>(highest - lowest + 1));
    }

    bool Percent(int percent) { return Between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// Czech syllables in code page 1250, split into literals where a hex escape
// would swallow the next letter.
constexpr std::array<std::string_view, 48> kSyllables = {
    "ka", "\xF8" "e" /* ře */, "n\xEC" /* ně */, "lo", "v\xE1" /* vá */, "\x9A\xED" /* ší */,
    "mi", "do", "hu", "ty", "\xE8" "e" /* če */, "z\xE1" /* zá */, "bra", "sto", "ro", "ma",
    "je", "ku", "li", "pa", "v\xED" /* ví */, "sy", "no", "ce", "d\xEC" /* dě */,
    "t\xEC" /* tě */, "\x9E" "i" /* ži */, "\xE8" "a" /* ča */, "la", "na", "ve", "slo",
    "ov", "ra", "m\xED" /* mí */, "chy", "pro", "st\xF8" "e" /* stře */, "n\xFD" /* ný */,
    "k\xF9" /* ků */, "ho", "me", "tr", "\xEF\xE1" /* ďá */, "\xF2" "o" /* ňo */,
    "k\xF3" /* kó */, "\x9D" "u" /* ťu */, "\xFA" "d" /* úd */,
};

// Upper case of a first letter: ASCII and the Czech letters above.
char Capital(char letter)
{
    const auto byte = static_cast<unsigned char>(letter);
    if (byte >= 'a' && byte <= 'z') {
        return static_cast<char>(byte - 0x20);
    }
    if (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF) {
        return static_cast<char>(byte - 0x20); // á č ď é ě í ň ó ř ú ů ý
    }
    if (byte == 0x9A || byte == 0x9D || byte == 0x9E) {
        return static_cast<char>(byte - 0x10); // š ť ž
    }
    return letter;
}

// Words of syllables, separated by spaces, until `length` bytes; the first
// letter capital. Words of two to four syllables, now and then a short one.
std::string Words(Random& random, int length)
{
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        if (!text.empty()) {
            text += ' ';
        }
        if (!text.empty() && random.Percent(15)) {
            text += random.Percent(50) ? "a" : "v";
            continue;
        }
        for (int syllables = random.Between(2, 4); syllables > 0; --syllables) {
            text += kSyllables[static_cast<std::size_t>(random.Between(0, kSyllables.size() - 1))];
        }
    }
    text.resize(static_cast<std::size_t>(length));
    if (text.back() == ' ') {
        text.back() = 'a';
    }
    text.front() = Capital(text.front());
    return text;
}

class Output {
public:
    explicit Output(const std::filesystem::path& file)
        : file_(file)
        , stream_(std::fopen(file.c_str(), "wb"))
    {
        if (stream_ == nullptr) {
            Fail("open");
        }
        std::setvbuf(stream_.get(), nullptr, _IOFBF, 1 << 20);
    }

    void Line(std::string_view text)
    {
        std::fwrite(text.data(), 1, text.size(), stream_.get());
        std::fwrite("\r\n", 1, 2, stream_.get());
        bytes_ += text.size() + 2;
    }

    std::uint64_t Close()
    {
        const bool failed = std::ferror(stream_.get()) != 0;
        if (std::fclose(stream_.release()) != 0 || failed) {
            Fail("write");
        }
        return bytes_;
    }

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    [[noreturn]] void Fail(const char* action) const
    {
        throw std::system_error(errno, std::generic_category(),
                                std::string("cannot ") + action + " " + file_.string());
    }

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, Closer> stream_;
    std::uint64_t bytes_ = 0;
};

} // namespace

GeneratedDatabase GenerateWorksDatabase(const std::filesystem::path& file, int records, Markers markers, int topics)
{
    Random random(0x5645525A414E54u + static_cast<std::uint64_t>(records)); // "VERZANT"
    Output out(file);
    const std::string_view marker = markers == Markers::Everywhere ? "++" : "+-";

    GeneratedDatabase made;
    made.topics = topics > 0 ? topics : std::clamp(records / 5000, 10, 200);
    int written = 0;
    for (int topic = 0; topic < made.topics; ++topic) {
        if (topic > 0) {
            out.Line("");
        }
        out.Line("-*-");
        out.Line(Words(random, random.Between(12, 30)) + " " + std::to_string(topic + 1));
        // Records spread evenly, the remainder to the first topics.
        const int quota = records / made.topics + (topic < records % made.topics ? 1 : 0);
        for (int inTopic = 0; inTopic < quota;) {
            const int authorRoll = random.Between(1, 100);
            const int authors = std::min(authorRoll <= 85 ? 1 : authorRoll <= 97 ? 2 : 3, quota - inTopic);
            const std::string title = Words(random, random.Between(10, 40));
            for (int author = 0; author < authors; ++author) {
                if (inTopic > 0) {
                    out.Line("");
                }
                out.Line(marker);
                out.Line(title);
                out.Line(Words(random, random.Between(5, 12)));
                out.Line(random.Percent(35) ? std::string() : Words(random, random.Between(3, 9)));
                ++inTopic;
            }
            made.lastTitle = title;
        }
        written += quota;
    }
    made.records = written;
    if (markers == Markers::LastLineOnly) {
        out.Line("++");
        made.records = 1;
        made.lastTitle.clear();
    }
    made.bytes = out.Close();
    return made;
}

} // namespace verzant::bench
