#pragma once

// The layered runs of AES in OFB mode behind the stream adapter, with the key streams of every layer (and
// of every text of one call) made side by side. OFB's key stream does not depend on the data, and each
// layer is a chain of its own with its own nonce: the chains run interleaved on the AES unit, a few
// kilobytes ahead of the data, and the layers only XOR. The bytes are those of the one-chain runs, and the
// nonces are drawn in their order: text after text, layer after layer.

#include "cipher/Aes.h"
#include "cipher/TextSource.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TLayeredOfb
{
public:
    TLayeredOfb(const TAESKey& Key, const TAESBlockFunctions& Functions);
    ~TLayeredOfb();
    TLayeredOfb(const TLayeredOfb&) = delete;
    TLayeredOfb& operator=(const TLayeredOfb&) = delete;

    // Whether large runs may make their key streams on a worker thread (the default). Off, every run makes
    // them on the calling thread, interleaved; the bytes are the same. For measuring one core against two.
    static void SetWorkerAllowed(bool Allowed);

    // Encrypts every text Layers times, each layer the Base64 of the one before; Take(i, piece) receives
    // text i's Base64 piece by piece, text after text. An empty text gives nothing and draws no nonce.
    using TSink = std::function<void(std::size_t Text, std::string_view Base64)>;
    void Encrypt(std::span<const std::span<const std::uint8_t>> Texts, int Layers, const TSink& Take);
    // The same for texts made piece by piece while they are encrypted.
    void Encrypt(std::span<const TTextSource> Texts, int Layers, const TSink& Take);

    // One layer without Base64: Out[i] receives nonce and cipher bytes of Texts[i], as the stream adapter
    // would write them; the whole blocks of all texts go through the AES unit side by side. Nonces are drawn
    // text after text. All of it runs on the calling thread.
    void EncryptMessages(std::span<const std::span<const std::uint8_t>> Texts, std::span<TBytes> Out);

    // Undoes Layers layers. Plaintext receives what Progress did not release, and is left as it was when
    // nothing comes out; Whole tells whether every layer's Base64 was whole (see TSimpleCodec::DecryptBytes).
    void Decrypt(std::string_view Base64, int Layers, TBytes& Plaintext, bool& Whole,
                 const TPlainProgress& Progress = {});

private:
    // One chain. Made on demand (small runs), or, where the runs are large and a second core is there, by a
    // worker thread that keeps a ring of key stream ahead of the data: the AES work then runs beside the
    // Base64 and XOR work instead of before it.
    struct TLane
    {
        TBytes CV = TBytes(16);
        TBytes Stream;            // on demand: key stream made and not yet used, from Used on; worker: the ring
        std::size_t Used = 0;     // on demand: offset into Stream; worker: bytes used in all
        std::size_t Ready = 0;    // on demand: the bytes of Stream made so far (the buffer may be larger)
        std::size_t Share = 0;    // blocks made in each round of making
        std::size_t Left = 0;     // blocks the lane can still need (the worker's, once it runs)
        std::size_t Capacity = 0; // bytes the lane can give in all
        bool Started = false;     // the IV is known
        // With the worker: the lane may be made (CV set), bytes made in all, bytes used in all.
        std::atomic<bool> Live{false};
        std::atomic<std::size_t> Made{0};
        std::atomic<std::size_t> Consumed{0};
    };

    std::size_t AddLane(std::size_t Bytes, std::size_t LargestBytes);
    void Start(std::size_t Lane, std::span<const std::uint8_t> Nonce);
    // Out = In XOR the lane's next In.size() key-stream bytes.
    void Xor(std::size_t Lane, std::span<const std::uint8_t> In, std::uint8_t* Out);
    // One round of making: every started lane gets its share, Lane at least Blocks.
    void MakeKeyStreams(std::size_t Lane, std::size_t Blocks);
    // One text whose lanes start at FirstLane, with the nonces drawn for its layers.
    // The texts of a run, by their sizes (or more) and their pieces: Next(text) gives the next one, empty
    // at the end.
    using TNextPiece = std::function<std::span<const std::uint8_t>(std::size_t Text)>;
    void EncryptPieces(std::span<const std::size_t> Sizes, int Layers, const TNextPiece& Next, const TSink& Take);
    void EncryptOne(const std::function<std::span<const std::uint8_t>()>& Next, std::size_t FirstLane,
                    std::size_t Layers, std::span<const std::uint8_t> Nonces,
                    const std::function<void(std::string_view)>& Take);

    // The worker: started when the lanes need enough key stream to pay for a thread, stopped (and the
    // lanes wiped) before a run returns, also when it throws.
    void StartWorkerIfLarge();
    void StopWorker();
    void Produce(std::stop_token Stop);
    void XorFromRing(TLane& Lane, std::span<const std::uint8_t> In, std::uint8_t* Out);
    void AfterProgress();
    // Wakes the other side if its flag says it sleeps. Sleeping and waking go through one mutex and
    // condition variables, not std::atomic::wait: that one can miss a wake where the system has no futex.
    void Wake(const std::atomic<bool>& Waiting, std::condition_variable& Sleeper);
    struct TWorkerGuard
    {
        TLayeredOfb& Engine;
        ~TWorkerGuard() { Engine.StopWorker(); }
    };

    const TAESKey& FKey;
    const TAESBlockFunctions& FFunctions;
    std::deque<TLane> FLanes;     // a deque: lanes hold atomics and never move
    std::vector<TOfbLane> FRound; // scratch for MakeKeyStreams and the worker
    std::jthread FWorker;
    std::atomic<std::uint64_t> FProgress{0}; // counts the data side's steps, for the waiting worker
    std::atomic<bool> FWorkerWaiting{false};
    std::atomic<bool> FDataWaiting{false};
    std::mutex FSleep;
    std::condition_variable FWorkerWake;
    std::condition_variable FDataWake;
};
