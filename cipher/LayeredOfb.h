#pragma once

// The layered runs of AES in OFB mode behind the stream adapter, with the key streams of every layer (and
// of every text of one call) made side by side. OFB's key stream does not depend on the data, and each
// layer is a chain of its own with its own nonce: the chains run interleaved on the AES unit, a few
// kilobytes ahead of the data, and the layers only XOR. The bytes are those of the one-chain runs, and the
// nonces are drawn in their order: text after text, layer after layer.

#include "cipher/Aes.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLayeredOfb
{
public:
    TLayeredOfb(const TAESKey& Key, const TAESBlockFunctions& Functions);
    ~TLayeredOfb();
    TLayeredOfb(const TLayeredOfb&) = delete;
    TLayeredOfb& operator=(const TLayeredOfb&) = delete;

    // Encrypts every text Layers times, each layer the Base64 of the one before; Take(i, piece) receives
    // text i's Base64 piece by piece, text after text. An empty text gives nothing and draws no nonce.
    using TSink = std::function<void(std::size_t Text, std::string_view Base64)>;
    void Encrypt(std::span<const std::span<const std::uint8_t>> Texts, int Layers, const TSink& Take);

    // One layer without Base64: Out[i] receives nonce and cipher bytes of Texts[i], as the stream adapter
    // would write them; the texts advance together, piece by piece. Nonces are drawn text after text.
    void EncryptMessages(std::span<const std::span<const std::uint8_t>> Texts, std::span<TBytes> Out);

    // Undoes Layers layers. Plaintext is left as it was when nothing comes out; Whole tells whether every
    // layer's Base64 was whole (see TSimpleCodec::DecryptBytes).
    void Decrypt(std::string_view Base64, int Layers, TBytes& Plaintext, bool& Whole);

private:
    struct TLane
    {
        TBytes CV = TBytes(16);
        TBytes Stream;         // key stream made and not yet used, from Used on
        std::size_t Used = 0;
        std::size_t Share = 0; // blocks made in each round of making
        std::size_t Left = 0;  // blocks the lane can still need
        bool Started = false;  // the IV is known
    };

    std::size_t AddLane(std::size_t Bytes, std::size_t LargestBytes);
    void Start(std::size_t Lane, std::span<const std::uint8_t> Nonce);
    // Out = In XOR the lane's next In.size() key-stream bytes.
    void Xor(std::size_t Lane, std::span<const std::uint8_t> In, std::uint8_t* Out);
    // One round of making: every started lane gets its share, Lane at least Blocks.
    void MakeKeyStreams(std::size_t Lane, std::size_t Blocks);
    // One text whose lanes start at FirstLane, with the nonces drawn for its layers.
    void EncryptOne(std::span<const std::uint8_t> Text, std::size_t FirstLane, std::size_t Layers,
                    std::span<const std::uint8_t> Nonces, const std::function<void(std::string_view)>& Take);

    const TAESKey& FKey;
    const TAESBlockFunctions& FFunctions;
    std::vector<TLane> FLanes;
    std::vector<TOfbLane> FRound; // scratch for MakeKeyStreams
};
