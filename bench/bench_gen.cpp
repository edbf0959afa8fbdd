// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// verzant_bench_gen: writes a synthetic works database, or runs one scan once
// on a file, for bench/compare.sh to time beside the standard tools.
//
//   verzant_bench_gen write RECORDS FILE [marker-at-end | topics=N]
//       prints the size in bytes, the records, the topics and the last title
//       (code page 1250), one a line; topics=N spreads the records over N
//       topics instead of one for every 5000
//   verzant_bench_gen levels
//       prints the names of the block scans this processor can use, fastest
//       first, for VERZANT_BLOCK_SCAN
//   verzant_bench_gen scan SCAN FILE [ARGUMENT [K]]
//       prints the scan's result in short; ARGUMENT is the number of topics
//       for CountWorksPerTopic and WriteTestSubset, k for ReadWorkAt and the
//       title for LookUpAuthors; WriteTestSubset writes FILE.subset.
//       ScanOverview is the start-up's one pass; Answer is what judging one
//       answer reads: the authors of the title, then the draw of record K;
//       CountTitles is what a test counts at its start
//
// VERZANT_BLOCK_SCAN chooses the reader's block scan (see block_scan_choice.h).
// Only the core's reading code is linked in (no Qt), so that the process
// starts as quickly as the tools it is compared with.

#include "block_scan_choice.h"
#include "database/test_subset.h"
#include "database/title_draw.h"
#include "database/works_scans.h"
#include "works_generator.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace verzant;

int Usage()
{
    std::fputs("usage: verzant_bench_gen write RECORDS FILE [marker-at-end | topics=N]\n"
               "       verzant_bench_gen levels\n"
               "       verzant_bench_gen scan SCAN FILE [ARGUMENT]\n",
               stderr);
    return 2;
}

int Write(int records, const char* file, std::string_view option)
{
    constexpr std::string_view kTopics = "topics=";
    const bool markerAtEnd = option == "marker-at-end";
    const int topics = option.starts_with(kTopics) ? std::stoi(std::string(option.substr(kTopics.size()))) : 0;
    if (!markerAtEnd && !option.empty() && topics <= 0) {
        return Usage();
    }
    const auto made = bench::GenerateWorksDatabase(
        file, records, markerAtEnd ? bench::Markers::LastLineOnly : bench::Markers::Everywhere, topics);
    std::printf("%llu\n%d\n%d\n%s\n", static_cast<unsigned long long>(made.bytes), made.records,
                made.topics, made.lastTitle.c_str());
    return 0;
}

int Scan(std::string_view scan, const std::filesystem::path& file, const std::string& argument,
         const std::string& k)
{
    if (scan == "CountWorks") {
        std::printf("%d\n", CountWorks(file));
    } else if (scan == "ScanTopics") {
        std::printf("%zu\n", ScanTopics(file).size());
    } else if (scan == "CountWorksPerTopic") {
        int total = 0;
        for (const int count : CountWorksPerTopic(file, std::stoi(argument))) {
            total += count;
        }
        std::printf("%d\n", total);
    } else if (scan == "ContainsRecordMarker") {
        std::printf("%d\n", ContainsRecordMarker(file) ? 1 : 0);
    } else if (scan == "ReadWorkAt") {
        std::printf("%s\n", ReadWorkAt(file, std::stoi(argument)).title.c_str());
    } else if (scan == "ScanOverview") {
        const DatabaseOverview overview = ScanOverview(file);
        std::printf("%zu %d %d\n", overview.topicNames.size(), overview.hasRecordMarker ? 1 : 0,
                    overview.hasTopicHeader ? 1 : 0);
    } else if (scan == "Answer") {
        // As the window reads when every topic is ticked: one pass for both.
        const AnswerReading reading = ReadForAnswer(file, argument, std::stoi(k));
        std::printf("%zu %s\n", reading.authors.value_or(AuthorList{}).surnames.size(),
                    reading.drawnTitle.value_or(std::string()).c_str());
    } else if (scan == "CountTitles") {
        std::printf("%d\n", CountTitles(file));
    } else if (scan == "LookUpAuthors") {
        std::printf("%zu\n", LookUpAuthors(file, argument).value_or(AuthorList{}).surnames.size());
    } else if (scan == "WriteTestSubset") {
        std::vector<bool> selected(static_cast<std::size_t>(std::stoi(argument)));
        for (std::size_t i = 0; i < selected.size(); i += 2) {
            selected[i] = true;
        }
        auto subset = file;
        subset += ".subset";
        WriteTestSubset(file, subset, selected);
        std::printf("written\n");
    } else {
        return Usage();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() >= 3 && args[0] == "write") {
            return Write(std::stoi(args[1]), args[2].c_str(), args.size() > 3 ? args[3] : std::string());
        }
        if (args.size() == 1 && args[0] == "levels") {
            for (const auto scan : UsableScanLevels()) {
                std::printf("%s\n", bench::BlockScanName(scan));
            }
            return 0;
        }
        if (args.size() >= 3 && args[0] == "scan") {
            if (!bench::UseBlockScanFromEnvironment()) {
                return 2;
            }
            return Scan(args[1], args[2], args.size() > 3 ? args[3] : std::string("0"),
                        args.size() > 4 ? args[4] : std::string("0"));
        }
        return Usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "verzant_bench_gen: %s\n", error.what());
        return 1;
    }
}
