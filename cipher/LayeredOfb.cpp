#include "cipher/LayeredOfb.h"

#include "cipher/Base64.h"
#include "cipher/RandomStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The layers take their data in pieces of this many bytes; the result does not depend on it.
constexpr std::size_t PieceSize = 4096;

// Key-stream blocks the longest lane of a text gets in each round of making: 8 KiB for it and less for the
// others, so the key stream is still in the first-level cache when the data comes. 256 blocks made a one-core
// save a tenth slower: the rounds' own work counted.
constexpr std::size_t RoundBlocks = 512;

constexpr std::size_t NonceSize = 8;

// The plaintext a decryption holds while its reader releases what it has read: a few pieces and the
// unfinished line of a record.
constexpr std::size_t ReleasedWindow = 16 * 1024;

// With the worker: each lane's ring, and the blocks of the longest lane in one round. A lane joins a round
// only with room for its whole share, so the lanes stay side by side.
constexpr std::size_t RingSize = 64 * 1024;
constexpr std::size_t WorkerRoundBlocks = 1024;
// Key stream in all below which a run makes its own: a thread costs more than it saves.
constexpr std::size_t WorkerThreshold = 128 * 1024;
std::atomic<bool> WorkerAllowed{true};

// Polls Done a thousand times with a pause between (some microseconds to a few tens, by the processor),
// about the time the data side takes to use a few kilobytes: true when it came.
template <typename TDone> bool SpinUntil(TDone Done)
{
    constexpr int Polls = 1000;
    for (int i = 0; i < Polls; ++i) {
        if (Done())
            return true;
#ifdef __SSE2__
        _mm_pause();
#endif
    }
    return false;
}

// The Base64 length of the cipher bytes of a message of `Bytes` bytes, nonce included.
std::size_t Base64Size(std::size_t Bytes)
{
    return (NonceSize + Bytes + 2) / 3 * 4;
}

std::span<const std::uint8_t> AsBytes(std::string_view Text)
{
    return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

template <typename TPiece, typename TFeed> void ForEachPiece(TPiece Data, TFeed Feed)
{
    while (!Data.empty()) {
        const std::size_t piece = std::min(PieceSize, Data.size());
        Feed(Data.substr(0, piece));
        Data = Data.substr(piece);
    }
}

void XorBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count)
{
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time, four blocks per step; out may be a (each block is read before it is written).
    for (; i + 64 <= count; i += 64)
        for (std::size_t k = i; k < i + 64; k += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_xor_si128(x, y));
        }
#endif
    for (; i + 8 <= count; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        x ^= y;
        std::memcpy(out + i, &x, 8);
    }
    for (; i < count; ++i)
        out[i] = a[i] ^ b[i];
}

// Drops the first Count bytes of Plain: the rest moves to the front, and no released byte stays behind.
void Release(TBytes& Plain, std::size_t Count)
{
    Count = std::min(Count, Plain.size());
    if (Count == 0)
        return;
    const std::size_t kept = Plain.size() - Count;
    std::memmove(Plain.data(), Plain.data() + Count, kept);
    SecureWipe(Plain.data() + kept, Count);
    Plain.resize(kept);
}

} // namespace

void TLayeredOfb::SetWorkerAllowed(bool Allowed)
{
    WorkerAllowed.store(Allowed);
}

TLayeredOfb::TLayeredOfb(const TAESKey& Key, const TAESBlockFunctions& Functions) : FKey(Key), FFunctions(Functions) {}

TLayeredOfb::~TLayeredOfb()
{
    StopWorker(); // every key stream and register wipes itself
}

std::size_t TLayeredOfb::AddLane(std::size_t Bytes, std::size_t LargestBytes)
{
    TLane& lane = FLanes.emplace_back();
    lane.Left = (Bytes + 15) / 16;
    lane.Capacity = 16 * lane.Left;
    lane.Share =
        LargestBytes == 0 ? 1 : std::max<std::size_t>(1, (RoundBlocks * Bytes + LargestBytes - 1) / LargestBytes);
    return FLanes.size() - 1;
}

void TLayeredOfb::Start(std::size_t Lane, std::span<const std::uint8_t> Nonce)
{
    TLane& lane = FLanes[Lane];
    std::fill(lane.CV.begin(), lane.CV.end(), 0);
    std::copy(Nonce.begin(), Nonce.end(), lane.CV.begin());
    lane.Started = true;
    if (FWorker.joinable()) {
        lane.Live.store(true); // the worker owns CV from here on
        AfterProgress();
    }
}

// --- The worker ---

void TLayeredOfb::StartWorkerIfLarge()
{
    std::size_t blocks = 0;
    for (const TLane& lane : FLanes)
        blocks += lane.Left;
    if (16 * blocks < WorkerThreshold || std::thread::hardware_concurrency() < 2 || !WorkerAllowed.load())
        return;
    std::size_t largest = 0;
    for (const TLane& lane : FLanes)
        largest = std::max(largest, lane.Left);
    for (TLane& lane : FLanes) {
        lane.Stream.assign(RingSize, 0);
        // A short lane (the verification block beside the entries) is made in one round, not block by block.
        lane.Share = std::max((WorkerRoundBlocks * lane.Left + largest - 1) / largest,
                              std::min(lane.Left, WorkerRoundBlocks / 4));
        lane.Live.store(lane.Started);
    }
    FProgress.store(0);
    FWorker = std::jthread([this](std::stop_token stop) { Produce(stop); });
}

void TLayeredOfb::StopWorker()
{
    if (FWorker.joinable()) {
        FWorker.request_stop();
        FProgress.fetch_add(1);
        {
            const std::lock_guard lock(FSleep);
        }
        FWorkerWake.notify_all();
        FWorker.join();
    }
    FLanes.clear();
}

// A lane started: wake the worker if it waits.
void TLayeredOfb::AfterProgress()
{
    FProgress.fetch_add(1);
    Wake(FWorkerWaiting, FWorkerWake);
}

// The sleeper sets its flag and then checks its condition; the waker changes the condition and then reads
// the flag (all sequentially consistent), so one of them sees the other. Taking the mutex before the
// notify means a sleeper that has checked is already inside wait.
void TLayeredOfb::Wake(const std::atomic<bool>& Waiting, std::condition_variable& Sleeper)
{
    if (!Waiting.load())
        return;
    {
        const std::lock_guard lock(FSleep);
    }
    Sleeper.notify_all();
}

// Once some lane runs low (half a ring or less), rounds go on until no lane has room for its share: the
// lanes with room take part, the full ones wait. Then the worker sleeps until the data side has used half
// a ring of some lane. So it wakes a few times per megabyte, not after every round the data side takes.
void TLayeredOfb::Produce(std::stop_token Stop)
{
    std::vector<TLane*> round;
    bool filling = true;
    while (!Stop.stop_requested()) {
        const std::uint64_t seen = FProgress.load();
        FRound.clear();
        round.clear();
        bool pending = false;
        for (TLane& lane : FLanes) {
            if (lane.Left == 0)
                continue;
            pending = true;
            if (!lane.Live.load())
                continue;
            const std::size_t made = lane.Made.load(std::memory_order_relaxed);
            const std::size_t stock = made - lane.Consumed.load();
            filling = filling || stock <= RingSize / 2;
            const std::size_t blocks = std::min(lane.Share, lane.Left);
            if (16 * blocks > RingSize - stock)
                continue;
            // Made up to the ring's end at most; the rest comes in the next round.
            const std::size_t contiguous = (RingSize - made % RingSize) / 16;
            FRound.push_back({lane.CV.data(), lane.Stream.data() + made % RingSize, std::min(blocks, contiguous)});
            round.push_back(&lane);
        }
        if (!pending)
            return;
        if (FRound.empty() || !filling) {
            filling = false;
            // A short wait for the data side first: a sleeping thread costs the data side a system call to
            // wake it, and in a virtual machine waking an idle processor costs far more.
            if (SpinUntil([&] { return FProgress.load() != seen || Stop.stop_requested(); }))
                continue;
            std::unique_lock lock(FSleep);
            FWorkerWaiting.store(true);
            FWorkerWake.wait(lock, [&] { return FProgress.load() != seen || Stop.stop_requested(); });
            FWorkerWaiting.store(false);
            continue;
        }
        FFunctions.KeyStreams(FKey, FRound);
        for (std::size_t i = 0; i < round.size(); ++i) {
            round[i]->Left -= FRound[i].Blocks;
            round[i]->Made.store(round[i]->Made.load(std::memory_order_relaxed) + 16 * FRound[i].Blocks);
        }
        Wake(FDataWaiting, FDataWake);
    }
}

void TLayeredOfb::XorFromRing(TLane& Lane, std::span<const std::uint8_t> In, std::uint8_t* Out)
{
    const std::size_t need = Lane.Used + In.size();
    if (need > Lane.Capacity)
        throw std::logic_error("TLayeredOfb: more key stream wanted than a lane holds");
    if (Lane.Made.load() < need) {
        std::unique_lock lock(FSleep);
        FDataWaiting.store(true);
        FDataWake.wait(lock, [&] { return Lane.Made.load() >= need; });
        FDataWaiting.store(false);
    }
    // At most one ring's worth at a time, wrapping at its end.
    while (!In.empty()) {
        const std::size_t offset = Lane.Used % RingSize;
        const std::size_t count = std::min({In.size(), RingSize - offset});
        XorBytes(In.data(), Lane.Stream.data() + offset, Out, count);
        In = In.subspan(count);
        Out += count;
        Lane.Used += count;
    }
    Lane.Consumed.store(Lane.Used);
    FProgress.fetch_add(1);
    // The worker sleeps until some lane runs low.
    if (Lane.Made.load() - Lane.Used <= RingSize / 2)
        Wake(FWorkerWaiting, FWorkerWake);
}

void TLayeredOfb::MakeKeyStreams(std::size_t Lane, std::size_t Blocks)
{
    FRound.clear();
    for (std::size_t i = 0; i < FLanes.size(); ++i) {
        TLane& lane = FLanes[i];
        if (!lane.Started)
            continue;
        // What is left moves to the front; the buffer keeps its size, so it is zero-filled only as it grows.
        const std::size_t left = lane.Ready - lane.Used;
        if (left > 0 && lane.Used > 0)
            std::memmove(lane.Stream.data(), lane.Stream.data() + lane.Used, left);
        lane.Ready = left;
        lane.Used = 0;
        std::size_t blocks = std::min(lane.Share, lane.Left);
        if (i == Lane)
            blocks = std::max(blocks, Blocks);
        else if (lane.Ready >= 16 * lane.Share)
            continue; // still a round ahead: the lanes stay in step
        if (blocks == 0)
            continue;
        const std::size_t start = lane.Ready;
        if (lane.Stream.size() < start + 16 * blocks)
            lane.Stream.resize(start + 16 * blocks);
        lane.Ready = start + 16 * blocks;
        lane.Left -= std::min(lane.Left, blocks);
        FRound.push_back({lane.CV.data(), lane.Stream.data() + start, blocks});
    }
    FFunctions.KeyStreams(FKey, FRound);
}

void TLayeredOfb::Xor(std::size_t Lane, std::span<const std::uint8_t> In, std::uint8_t* Out)
{
    TLane& lane = FLanes[Lane];
    if (FWorker.joinable()) {
        // Never more than half a ring at once, so the worker always has room to make what is waited for.
        for (std::size_t done = 0; done < In.size(); done += RingSize / 2) {
            const std::size_t count = std::min(RingSize / 2, In.size() - done);
            XorFromRing(lane, In.subspan(done, count), Out + done);
        }
        return;
    }
    const std::size_t available = lane.Ready - lane.Used;
    if (available < In.size())
        MakeKeyStreams(Lane, (In.size() - available + 15) / 16);
    XorBytes(In.data(), lane.Stream.data() + lane.Used, Out, In.size());
    lane.Used += In.size();
}

// --- Encryption ---

void TLayeredOfb::Encrypt(std::span<const std::span<const std::uint8_t>> Texts, int Layers, const TSink& Take)
{
    std::vector<std::size_t> sizes, offsets(Texts.size());
    for (const auto& text : Texts)
        sizes.push_back(text.size());
    EncryptPieces(
        sizes, Layers,
        [&](std::size_t t) {
            const std::span<const std::uint8_t> piece =
                Texts[t].subspan(offsets[t], std::min(PieceSize, Texts[t].size() - offsets[t]));
            offsets[t] += piece.size();
            return piece;
        },
        Take);
}

void TLayeredOfb::Encrypt(std::span<const TTextSource> Texts, int Layers, const TSink& Take)
{
    std::vector<std::size_t> sizes;
    for (const TTextSource& text : Texts)
        sizes.push_back(text.Size);
    TBytes piece(PieceSize); // plaintext: wipes itself
    EncryptPieces(
        sizes, Layers,
        [&](std::size_t t) {
            return std::span<const std::uint8_t>(piece).first(Texts[t].Read(piece.data(), PieceSize));
        },
        Take);
}

void TLayeredOfb::EncryptPieces(std::span<const std::size_t> Sizes, int Layers, const TNextPiece& Next,
                                const TSink& Take)
{
    const auto layers = static_cast<std::size_t>(std::max(Layers, 1));
    FLanes.clear();
    // Every nonce first, in the order the runs one after the other would draw them.
    std::vector<std::size_t> firstLane(Sizes.size());
    std::vector<std::uint8_t> nonces;
    for (std::size_t t = 0; t < Sizes.size(); ++t) {
        std::vector<std::size_t> sizes{Sizes[t]};
        while (sizes.size() < layers)
            sizes.push_back(Base64Size(sizes.back()));
        firstLane[t] = FLanes.size();
        if (Sizes[t] == 0)
            continue;
        for (std::size_t size : sizes) {
            const std::size_t lane = AddLane(size, sizes.back());
            std::uint8_t nonce[NonceSize];
            TRandomStream::Instance().Read(nonce, NonceSize);
            Start(lane, nonce);
            nonces.insert(nonces.end(), nonce, nonce + NonceSize);
        }
    }
    StartWorkerIfLarge();
    const TWorkerGuard guard{*this};
    for (std::size_t t = 0; t < Sizes.size(); ++t)
        if (Sizes[t] != 0)
            EncryptOne([&] { return Next(t); }, firstLane[t], layers,
                       std::span<const std::uint8_t>(nonces).subspan(firstLane[t] * NonceSize),
                       [&](std::string_view piece) { Take(t, piece); });
}

void TLayeredOfb::EncryptOne(const std::function<std::span<const std::uint8_t>()>& Next, std::size_t FirstLane,
                             std::size_t Layers, std::span<const std::uint8_t> Nonces,
                             const std::function<void(std::string_view)>& Take)
{
    // Each layer's buffers are made once, for the largest piece it can get: its cipher bytes go in after
    // the bytes carried over (the nonce at first, then up to two bytes short of a Base64 group), and their
    // Base64 is the next layer's piece.
    struct TLayer
    {
        TBytes Bytes;
        std::size_t Carried = NonceSize;
        std::string Base64;
    };
    std::vector<TLayer> layers(Layers);
    std::size_t piece = PieceSize;
    for (std::size_t k = 0; k < Layers; ++k) {
        layers[k].Bytes.resize(NonceSize + 2 + piece);
        std::copy_n(Nonces.begin() + static_cast<std::ptrdiff_t>(k * NonceSize), NonceSize, layers[k].Bytes.begin());
        piece = Base64Size(2 + piece);
        layers[k].Base64.resize(piece);
    }
    const auto push = [&](std::span<const std::uint8_t> data, bool last) {
        for (std::size_t k = 0; k < Layers; ++k) {
            TLayer& layer = layers[k];
            if (!data.empty())
                Xor(FirstLane + k, data, layer.Bytes.data() + layer.Carried);
            const std::size_t bytes = layer.Carried + data.size();
            const std::size_t take = last ? bytes : bytes / 3 * 3;
            const std::size_t characters = EncodeBase64To(std::span(layer.Bytes).first(take), layer.Base64.data());
            layer.Carried = bytes - take;
            std::copy_n(layer.Bytes.begin() + static_cast<std::ptrdiff_t>(take), layer.Carried, layer.Bytes.begin());
            data = AsBytes(std::string_view(layer.Base64.data(), characters));
            if (k + 1 == Layers && characters > 0)
                Take(std::string_view(layer.Base64.data(), characters));
        }
    };
    for (std::span<const std::uint8_t> piece = Next(); !piece.empty(); piece = Next())
        push(piece, false);
    push({}, true);
}

void TLayeredOfb::EncryptMessages(std::span<const std::span<const std::uint8_t>> Texts, std::span<TBytes> Out)
{
    FLanes.clear();
    std::size_t longest = 0;
    for (const auto& text : Texts)
        longest = std::max(longest, text.size());
    for (std::size_t t = 0; t < Texts.size(); ++t) {
        const std::size_t lane = AddLane(Texts[t].size(), longest);
        if (Texts[t].empty()) {
            Out[t].clear();
            continue;
        }
        // Every byte is written below (the nonce, then the text's blocks), so a buffer of the right size from
        // an earlier run is taken as it is rather than zero-filled again.
        Out[t].resize(NonceSize + Texts[t].size());
        TRandomStream::Instance().Read(Out[t].data(), NonceSize);
        Start(lane, std::span(Out[t]).first(NonceSize));
    }
    // No worker here: with nothing but XOR on the data side, handing the key stream from one core's cache
    // to the other's costs more than making it here, interleaved (three 1 MiB streams: 1.8 ms with the
    // worker, 1.4 ms without). The whole blocks of every text go through the AES unit side by side in one
    // call, each XORed into its text as it comes; a text's last partial block follows on its own. The guard
    // still wipes the lanes before the run returns.
    const TWorkerGuard guard{*this};
    std::vector<TOfbLane> whole;
    for (std::size_t t = 0; t < Texts.size(); ++t)
        if (Texts[t].size() >= 16) {
            whole.push_back({FLanes[t].CV.data(), Out[t].data() + NonceSize, Texts[t].size() / 16, Texts[t].data()});
            FLanes[t].Left -= whole.back().Blocks;
        }
    FFunctions.KeyStreams(FKey, whole);
    for (std::size_t t = 0; t < Texts.size(); ++t) {
        const std::size_t done = Texts[t].size() / 16 * 16;
        if (done < Texts[t].size())
            Xor(t, Texts[t].subspan(done), Out[t].data() + NonceSize + done);
    }
}

// --- Decryption ---

void TLayeredOfb::Decrypt(std::string_view Base64, int Layers, TBytes& Plaintext, bool& Whole,
                          const TPlainProgress& Progress)
{
    const auto count = static_cast<std::size_t>(std::max(Layers, 1));
    FLanes.clear();
    // No layer can need more key stream than its Base64 could hold.
    std::vector<std::size_t> bounds;
    for (std::size_t bytes = Base64.size(); bounds.size() < count;) {
        const std::size_t cipher = bytes / 4 * 3;
        bytes = cipher > NonceSize ? cipher - NonceSize : 0;
        bounds.push_back(bytes);
    }
    for (std::size_t bound : bounds)
        AddLane(bound, bounds.front());
    StartWorkerIfLarge();
    const TWorkerGuard guard{*this};

    // Each layer decodes the piece where it lies (the input, or the plain bytes of the layer before) and
    // undoes its layer in place; the last one's plain bytes are made on the result.
    struct TLayer
    {
        TBase64PieceDecoder Base64;
        TBytes Bytes; // one piece's, cipher bytes and then plain bytes
        std::uint8_t Nonce[NonceSize] = {};
        std::size_t NonceRead = 0;
    };
    std::vector<TLayer> layers(count);
    for (TLayer& layer : layers)
        layer.Bytes.resize(TBase64PieceDecoder::Room(PieceSize));
    // Room for what the last layer's key stream can undo, no more: the outer layer's bound is about 1.8 times
    // that, and every byte reserved is wiped when the result goes, touched or not. A reader that releases
    // what it has read needs only a window, until it holds on to more.
    const std::size_t room = FLanes[count - 1].Capacity;
    TBytes result;
    result.reserve(Progress ? std::min(room, ReleasedWindow) : room);
    bool madeAny = false;
    bool whole = true;
    const auto push = [&](std::string_view data) {
        for (std::size_t k = 0; k < count; ++k) {
            TLayer& layer = layers[k];
            std::span<std::uint8_t> body(layer.Bytes.data(), layer.Base64.Decode(data, layer.Bytes.data(), whole));
            if (layer.NonceRead < NonceSize) {
                const std::size_t take = std::min(NonceSize - layer.NonceRead, body.size());
                std::copy_n(body.begin(), take, layer.Nonce + layer.NonceRead);
                layer.NonceRead += take;
                body = body.subspan(take);
                if (layer.NonceRead == NonceSize)
                    Start(k, layer.Nonce);
            }
            if (body.empty())
                return;
            if (k + 1 == count) {
                const std::size_t start = result.size();
                if (start + body.size() > result.capacity())
                    result.reserve(room); // the reader holds on: room for all, moved once
                result.resize(start + body.size());
                Xor(k, body, result.data() + start);
                madeAny = true;
                if (Progress)
                    Release(result, Progress(result));
                return;
            }
            Xor(k, body, body.data());
            data = {reinterpret_cast<const char*>(body.data()), body.size()};
        }
    };
    ForEachPiece(Base64, push);
    for (const TLayer& layer : layers)
        whole = whole && !layer.Base64.Carries();
    if (madeAny)
        Plaintext = std::move(result);
    Whole = whole;
}
