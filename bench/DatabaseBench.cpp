// Saving and loading a database of 10000 entries to and from memory: ours beside the OpenSSL pipeline with
// the same threads, and beside the floor of the file's cipher work.
#include "BenchData.h"
#include "CoreFigures.h"
#include "OpenSslPipeline.h"
#include "PairedRounds.h"

#include "cipher/Aes.h"
#include "cipher/Codec.h"
#include "cipher/LayeredOfb.h"
#include "cipher/RandomStream.h"
#include "dbfile/DbFile.h"
#include "dbfile/DbFormat.h"
#include "store/AnsiText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int EntryCount = 10000;
constexpr int Layers = 3;

const TEntryTable& BenchTable()
{
    static const auto table = [] {
        auto filled = std::make_unique<TEntryTable>();
        FillBenchTable(*filled, EntryCount);
        return filled;
    }();
    return *table;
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

// Before each load the table is emptied, outside the timing, as the program loads only into an empty table
// (an open follows a close). The allocator then merges the blocks the table freed, as a running program's
// does at its next large allocation (the next paint, say), long before the next open: left to the load,
// freeing the old table's 60000 blocks and merging them took a third of its time. A new program's first load, on
// memory fresh from the system, is in the open's figure.
void EmptyBeforeLoad(TEntryTable& table)
{
    table.Clear();
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 64 * sizeof(std::size_t) / 4); // the default; mallopt merges the freed small blocks first
#endif
}

// Ours with the key-stream worker off while it lives: one core.
struct TOneCore
{
    TOneCore() { TLayeredOfb::SetWorkerAllowed(false); }
    ~TOneCore() { TLayeredOfb::SetWorkerAllowed(true); }
    TOneCore(const TOneCore&) = delete;
    TOneCore& operator=(const TOneCore&) = delete;
};

TSide OurSave(TCodec& codec, bool twoCores)
{
    return {[&codec, twoCores] {
        const std::unique_ptr<TOneCore> oneCore(twoCores ? nullptr : new TOneCore);
        benchmark::DoNotOptimize(BuildDatabaseBytes(codec, BenchPassword, BenchTable()));
    }};
}

TSide OurLoad(TCodec& codec, const QByteArray& bytes, TEntryTable& table, bool twoCores)
{
    return {[&codec, &bytes, &table, twoCores] {
                const std::unique_ptr<TOneCore> oneCore(twoCores ? nullptr : new TOneCore);
                if (!LoadOurs(codec, bytes, table))
                    throw std::runtime_error("our load failed");
            },
            [&table] { EmptyBeforeLoad(table); }};
}

TSide PeerSave(TOpenSslPipeline& peer)
{
    return {[&peer] { benchmark::DoNotOptimize(peer.Build(BenchPassword, BenchTable())); }};
}

TSide PeerLoad(TOpenSslPipeline& peer, const QByteArray& bytes, TEntryTable& table)
{
    return {[&peer, &bytes, &table] {
                if (!peer.Load(bytes, BenchPassword, table))
                    throw std::runtime_error("the peer's load failed");
            },
            [&table] { EmptyBeforeLoad(table); }};
}

// The floor of a save or a load: the key streams of the file's layers (both blocks, three layers each)
// made interleaved on one core with our AES, nothing else. The buffers are made and touched beforehand.
class TKeyStreamFloor
{
public:
    TKeyStreamFloor() : FKey(256, std::array<std::uint8_t, 32>{1, 2, 3})
    {
        std::string recordBytes;
        BuildRecordBytes(BenchTable(), recordBytes);
        const std::size_t texts[] = {static_cast<std::size_t>(ToAnsiBytes(VerificationText.toString()).size()),
                                     recordBytes.size()};
        for (std::size_t bytes : texts)
            for (int k = 0; k < Layers; ++k) {
                FStreams.emplace_back(16 * ((bytes + 15) / 16), 0);
                bytes = (8 + bytes + 2) / 3 * 4;
            }
        FRegisters.resize(16 * FStreams.size());
    }

    void Run()
    {
        std::fill(FRegisters.begin(), FRegisters.end(), 0x5A);
        std::vector<TOfbLane> lanes;
        for (std::size_t i = 0; i < FStreams.size(); ++i)
            lanes.push_back({FRegisters.data() + 16 * i, FStreams[i].data(), FStreams[i].size() / 16});
        SelectedAESFunctions().KeyStreams(FKey, lanes);
        benchmark::DoNotOptimize(FStreams.back().data());
    }

private:
    TAESKey FKey;
    std::vector<std::vector<std::uint8_t>> FStreams;
    std::vector<std::uint8_t> FRegisters;
};

TSide FloorSide(TKeyStreamFloor& floor)
{
    return {[&floor] { floor.Run(); }};
}

// Ours against the peer with the same threads: one core (no worker on either side) or two.
void SaveAgainstPeer(benchmark::State& state, bool twoCores)
{
    TCodec codec;
    TOpenSslPipeline peer(twoCores ? TPeerKeyStreams::Worker : OneCorePeer);
    RunPairedRounds(state, twoCores ? "save 10000, two cores: ours / OpenSSL" : "save 10000, one core: ours / OpenSSL",
                    OurSave(codec, twoCores), PeerSave(peer));
}

// Both sides read the same bytes, ours.
void LoadAgainstPeer(benchmark::State& state, bool twoCores)
{
    TCodec codec;
    TOpenSslPipeline peer(twoCores ? TPeerKeyStreams::Worker : OneCorePeer);
    const QByteArray bytes = BuildDatabaseBytes(codec, BenchPassword, BenchTable());
    TEntryTable ourTable, peerTable;
    RunPairedRounds(state, twoCores ? "load 10000, two cores: ours / OpenSSL" : "load 10000, one core: ours / OpenSSL",
                    OurLoad(codec, bytes, ourTable, twoCores), PeerLoad(peer, bytes, peerTable));
}

void BM_Save_OneCore(benchmark::State& state)
{
    SaveAgainstPeer(state, false);
}

void BM_Save_TwoCores(benchmark::State& state)
{
    SaveAgainstPeer(state, true);
}

void BM_Load_OneCore(benchmark::State& state)
{
    LoadAgainstPeer(state, false);
}

void BM_Load_TwoCores(benchmark::State& state)
{
    LoadAgainstPeer(state, true);
}

void BM_Save_KeyStreamFloor(benchmark::State& state)
{
    TCodec codec;
    TKeyStreamFloor floor;
    RunPairedRounds(state, "save 10000, two cores / key-stream floor", OurSave(codec, true), FloorSide(floor));
}

void BM_Load_KeyStreamFloor(benchmark::State& state)
{
    TCodec codec;
    const QByteArray bytes = BuildDatabaseBytes(codec, BenchPassword, BenchTable());
    TEntryTable table;
    TKeyStreamFloor floor;
    RunPairedRounds(state, "load 10000, two cores / key-stream floor", OurLoad(codec, bytes, table, true),
                    FloorSide(floor));
}

// Which way the one-core peer runs: interleaved / serial (below 1: interleaving is faster).
void BM_PeerChoice_Save(benchmark::State& state)
{
    TOpenSslPipeline interleaved(TPeerKeyStreams::Interleaved), serial(TPeerKeyStreams::Serial);
    RunPairedRounds(state, "OpenSSL save: interleaved / serial", PeerSave(interleaved), PeerSave(serial));
}

void BM_PeerChoice_Load(benchmark::State& state)
{
    TCodec codec;
    const QByteArray bytes = BuildDatabaseBytes(codec, BenchPassword, BenchTable());
    TOpenSslPipeline interleaved(TPeerKeyStreams::Interleaved), serial(TPeerKeyStreams::Serial);
    TEntryTable a, b;
    RunPairedRounds(state, "OpenSSL load: interleaved / serial", PeerLoad(interleaved, bytes, a),
                    PeerLoad(serial, bytes, b));
}

} // namespace

bool PipelinesAgree(QString& fault)
{
    TCodec codec;
    const TEntryTable& table = BenchTable();
    const QByteArray ours = BuildDatabaseBytes(codec, BenchPassword, table);
    for (const TPeerKeyStreams mode :
         {TPeerKeyStreams::Serial, TPeerKeyStreams::Interleaved, TPeerKeyStreams::Worker}) {
        const std::uint64_t seed = 0x0123456789ABCDEFu + static_cast<std::uint64_t>(mode);
        TOpenSslPipeline peer(mode);
        TRandomStream::Instance().SetSeed(seed);
        const QByteArray oursSeeded = BuildDatabaseBytes(codec, BenchPassword, table);
        TRandomStream::Instance().SetSeed(seed);
        const QByteArray peerSeeded = peer.Build(BenchPassword, table);
        TEntryTable loaded;
        if (peerSeeded != oursSeeded)
            fault = QStringLiteral("the OpenSSL pipeline (way %1) writes other bytes than ours")
                        .arg(static_cast<int>(mode));
        else if (!peer.Load(ours, BenchPassword, loaded) || !loaded.SameRecords(table))
            fault =
                QStringLiteral("the OpenSSL pipeline (way %1) does not read our file back").arg(static_cast<int>(mode));
        if (!fault.isEmpty())
            return false;
    }
    TRandomStream::Instance().Randomize();
    return true;
}

BENCHMARK(BM_Save_OneCore)->Apply(PairedFigure);
BENCHMARK(BM_Save_TwoCores)->Apply(PairedFigure);
BENCHMARK(BM_Load_OneCore)->Apply(PairedFigure);
BENCHMARK(BM_Load_TwoCores)->Apply(PairedFigure);
BENCHMARK(BM_Save_KeyStreamFloor)->Apply(PairedFigure);
BENCHMARK(BM_Load_KeyStreamFloor)->Apply(PairedFigure);
BENCHMARK(BM_PeerChoice_Save)->Apply(PairedFigure);
BENCHMARK(BM_PeerChoice_Load)->Apply(PairedFigure);
