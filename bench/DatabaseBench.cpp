// Saving and loading a database of 10000 entries to and from memory, ours beside the OpenSSL pipeline.
#include "BenchData.h"
#include "OpenSslPipeline.h"

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A table holding the first `count` bench entries.
std::unique_ptr<TEntryTable> FilledTable(int count)
{
    auto table = std::make_unique<TEntryTable>();
    FillBenchTable(*table, count);
    return table;
}

// Our reading: the file check, the password check and the entry block into the table.
bool LoadOurs(TCodec& codec, const QByteArray& bytes, TEntryTable& table)
{
    QByteArray verificationBlock;
    QByteArrayList dbFileLines;
    return ParseDatabaseBytes(bytes, verificationBlock, dbFileLines) &&
           CheckDatabasePassword(codec, BenchPassword, verificationBlock) &&
           LoadEntryBlock(codec, BenchPassword, dbFileLines, table);
}

// Each side reads what the other writes, so both do the same work.
bool PipelinesAgree(const TEntryTable& table)
{
    TCodec codec;
    auto ours = std::make_unique<TEntryTable>();
    auto peer = std::make_unique<TEntryTable>();
    return LoadOurs(codec, BuildOpenSslDatabaseBytes(BenchPassword, table), *ours) && ours->SameRecords(table) &&
           LoadOpenSslDatabaseBytes(BuildDatabaseBytes(codec, BenchPassword, table), BenchPassword, *peer) &&
           peer->SameRecords(table);
}

void BM_SaveDb_Ours(benchmark::State& state)
{
    const auto table = FilledTable(static_cast<int>(state.range(0)));
    TCodec codec;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildDatabaseBytes(codec, BenchPassword, *table));
}

void BM_SaveDb_OpenSSLPipeline(benchmark::State& state)
{
    const auto table = FilledTable(static_cast<int>(state.range(0)));
    if (!PipelinesAgree(*table))
        state.SkipWithError("the two pipelines do not read each other's files");
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildOpenSslDatabaseBytes(BenchPassword, *table));
}

void BM_LoadDb_Ours(benchmark::State& state)
{
    auto table = FilledTable(static_cast<int>(state.range(0)));
    TCodec codec;
    const QByteArray bytes = BuildDatabaseBytes(codec, BenchPassword, *table);
    for (auto _ : state)
        if (!LoadOurs(codec, bytes, *table))
            state.SkipWithError("load failed");
}

void BM_LoadDb_OpenSSLPipeline(benchmark::State& state)
{
    auto table = FilledTable(static_cast<int>(state.range(0)));
    const QByteArray bytes = BuildOpenSslDatabaseBytes(BenchPassword, *table);
    for (auto _ : state)
        if (!LoadOpenSslDatabaseBytes(bytes, BenchPassword, *table))
            state.SkipWithError("load failed");
}

} // namespace

BENCHMARK(BM_SaveDb_Ours)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDb_OpenSSLPipeline)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDb_Ours)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDb_OpenSSLPipeline)->Arg(10000)->Unit(benchmark::kMillisecond);
