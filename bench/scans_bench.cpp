// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the database scans. Every question the program asks reads the
// works database from its first line, so a scan of even a very large file has
// to cost next to nothing. Files are generated once per size into a temporary
// folder that is removed at exit; they are read from the page cache.
//
// VERZANT_BLOCK_SCAN=avx2 (or sse2) measures the reader as on a processor
// without the newer instructions.
//
// Memory: every allocation through operator new is counted; the peak heap use
// of a scan is reported as max_bytes_used in the JSON output
// (--benchmark_format=json). The mapped window of the file is not heap: see
// the peak resident sizes that bench/compare.sh prints.

#include "block_scan_choice.h"
#include "database/test_subset.h"
#include "database/title_draw.h"
#include "database/works_scans.h"
#include "works_generator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <malloc.h>
#include <new>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

// ------------------------------------------------------------ heap counting

namespace {

std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};
std::atomic<std::int64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    void* memory = alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                       : std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    const auto inUse = heapInUse += static_cast<std::int64_t>(malloc_usable_size(memory));
    std::int64_t peak = heapPeak.load(std::memory_order_relaxed);
    while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) {
    }
    ++allocations;
    return memory;
}

void Release(void* memory) noexcept
{
    if (memory != nullptr) {
        heapInUse -= static_cast<std::int64_t>(malloc_usable_size(memory));
        std::free(memory);
    }
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }

namespace {

class HeapCounter : public benchmark::MemoryManager {
public:
    void Start() override
    {
        start_ = heapInUse.load();
        heapPeak = start_;
        allocationsAtStart_ = allocations.load();
    }
    void Stop(Result* result) override { Stop(*result); }
    void Stop(Result& result) override
    {
        result.max_bytes_used = heapPeak.load() - start_;
        result.num_allocs = allocations.load() - allocationsAtStart_;
        result.net_heap_growth = heapInUse.load() - start_;
    }

private:
    std::int64_t start_ = 0;
    std::int64_t allocationsAtStart_ = 0;
};

// ------------------------------------------------------------ the files

using namespace verzant;

class Files {
public:
    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "verzant-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
        }
        folder_ = pattern;
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    struct Database {
        std::filesystem::path file;
        bench::GeneratedDatabase made;
        std::filesystem::path markerAtEnd; // same records, the only marker last
        std::uint64_t markerAtEndBytes = 0;
    };

    // Generated on first use, so a filtered run makes only the sizes it needs.
    const Database& Of(int records)
    {
        auto [place, added] = databases_.try_emplace(records);
        Database& database = place->second;
        if (added) {
            const std::string name = std::to_string(records);
            database.file = folder_ / ("works-" + name + ".ini");
            database.made = bench::GenerateWorksDatabase(database.file, records);
            database.markerAtEnd = folder_ / ("marker-at-end-" + name + ".ini");
            database.markerAtEndBytes =
                bench::GenerateWorksDatabase(database.markerAtEnd, records, bench::Markers::LastLineOnly).bytes;
        }
        return database;
    }

    std::filesystem::path Subset() const { return folder_ / "aktualni.ini"; }

private:
    std::filesystem::path folder_;
    std::map<int, Database> databases_;
};

Files* files = nullptr;

void Processed(benchmark::State& state, std::uint64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations()); // scans per second
}

// A wrong answer would make the timing meaningless.
template <typename Value>
bool Check(benchmark::State& state, const Value& got, const Value& wanted)
{
    if (got != wanted) {
        state.SkipWithError("the scan gave a wrong result");
        return false;
    }
    return true;
}

// ------------------------------------------------------------ benchmarks

void BM_CountWorks(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    if (!Check(state, CountWorks(db.file), db.made.records)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountWorks(db.file));
    }
    Processed(state, db.made.bytes);
}

void BM_ScanTopics(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    if (!Check(state, ScanTopics(db.file).size(), static_cast<std::size_t>(db.made.topics))) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanTopics(db.file));
    }
    Processed(state, db.made.bytes);
}

void BM_ScanOverview(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    const auto overview = ScanOverview(db.file);
    if (!Check(state, std::reduce(overview.worksPerTopic.begin(), overview.worksPerTopic.end()),
               db.made.records)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanOverview(db.file));
    }
    Processed(state, db.made.bytes);
}

void BM_CountWorksPerTopic(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    const auto counts = CountWorksPerTopic(db.file, db.made.topics);
    if (!Check(state, std::reduce(counts.begin(), counts.end()), db.made.records)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountWorksPerTopic(db.file, db.made.topics));
    }
    Processed(state, db.made.bytes);
}

void BM_ContainsRecordMarker_OnlyLastLine(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    if (!Check(state, ContainsRecordMarker(db.markerAtEnd), true)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ContainsRecordMarker(db.markerAtEnd));
    }
    Processed(state, db.markerAtEndBytes);
}

void BM_ReadWorkAt_LastRecord(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    const int last = db.made.records - 1;
    if (!Check(state, ReadWorkAt(db.file, last).title, db.made.lastTitle)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWorkAt(db.file, last));
    }
    Processed(state, db.made.bytes);
}

void BM_LookUpAuthors_LastTitle(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    if (!Check(state, LookUpAuthors(db.file, db.made.lastTitle).has_value(), true)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LookUpAuthors(db.file, db.made.lastTitle));
    }
    Processed(state, db.made.bytes);
}

void BM_WriteTestSubset_HalfTopics(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    std::vector<bool> selected(static_cast<std::size_t>(db.made.topics));
    for (std::size_t topic = 0; topic < selected.size(); topic += 2) {
        selected[topic] = true;
    }
    const auto subset = files->Subset();
    for (auto _ : state) {
        WriteTestSubset(db.file, subset, selected);
        // Emptying the old file is not part of the next build's time.
        state.PauseTiming();
        std::filesystem::remove(subset);
        state.ResumeTiming();
    }
    // Bytes read; about half as many are written.
    Processed(state, db.made.bytes);
    std::filesystem::remove(subset);
}

// Reads the record markers and the line after each, as the draw counts them.
void BM_CountTitles(benchmark::State& state)
{
    const auto& db = files->Of(static_cast<int>(state.range(0)));
    // Titles repeat in the generated file, each run counted once.
    const int titles = CountTitles(db.file);
    if (!Check(state, titles > 0 && titles <= db.made.records, true)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountTitles(db.file));
    }
    Processed(state, db.made.bytes);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_CountWorks)->Apply(Sizes);
BENCHMARK(BM_ScanTopics)->Apply(Sizes);
BENCHMARK(BM_CountWorksPerTopic)->Apply(Sizes);
BENCHMARK(BM_ScanOverview)->Apply(Sizes);
BENCHMARK(BM_ContainsRecordMarker_OnlyLastLine)->Apply(Sizes);
BENCHMARK(BM_ReadWorkAt_LastRecord)->Apply(Sizes);
BENCHMARK(BM_LookUpAuthors_LastTitle)->Apply(Sizes);
BENCHMARK(BM_WriteTestSubset_HalfTopics)->Apply(Sizes);
BENCHMARK(BM_CountTitles)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !bench::UseBlockScanFromEnvironment()) {
        return 1;
    }
    HeapCounter heapCounter;
    benchmark::RegisterMemoryManager(&heapCounter);
    int status = 0;
    {
        Files generated;
        files = &generated;
        try {
            benchmark::RunSpecifiedBenchmarks();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "verzant_bench: %s\n", error.what());
            status = 1;
        }
        files = nullptr;
    }
    benchmark::RegisterMemoryManager(nullptr);
    benchmark::Shutdown();
    return status;
}
