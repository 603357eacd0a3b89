#pragma once

// AES (FIPS-197) for 128, 192 and 256-bit keys: the descriptor, the expanded key and the block codec.

#include "cipher/Algorithms.h"

#include <array>
#include <cstdint>
#include <type_traits>

struct TAESBlockFunctions;

// The algorithm descriptor for one key size; the registry holds one per size.
class TAES : public IBlockCipher
{
public:
    explicit TAES(int AKeySizeInBits); // 128, 192 or 256, else "Invalid key size for AES."
    // The same with the block functions its codecs use given (for tests and benchmarks of one path).
    TAES(int AKeySizeInBits, const TAESBlockFunctions& Functions);

    std::string DisplayName() const override;
    std::string ProgId() const override; // "native.AES-256" and so on
    TAlgorithmicFeatureSet Features() const override;
    std::unique_ptr<TSymetricKey> GenerateKey(std::span<const std::uint8_t> Seed) const override;
    int BlockSize() const override { return 128; }
    int KeySize() const override { return FKeySize; }
    int SeedByteSize() const override { return FKeySize / 8; }
    std::unique_ptr<IBlockCodec> MakeBlockCodec(const TSymetricKey& Key) const override;
    std::string SelfTest_Key() const override;
    std::string SelfTest_Plaintext() const override;
    std::string SelfTest_Ciphertext() const override;
    // The block functions its codecs use.
    const TAESBlockFunctions& Functions() const { return *FFunctions; }

private:
    int FKeySize;
    const TAESBlockFunctions* FFunctions;
};

// The expanded key. Schedule words hold four key bytes each, the first byte in the low eight bits
// (memory order on little-endian machines, so a hardware path can load round keys as they are).
class TAESKey : public TSymetricKey
{
public:
    // Reads exactly KeySizeInBits / 8 bytes from the start of Seed.
    TAESKey(int KeySizeInBits, std::span<const std::uint8_t> Seed);
    ~TAESKey() override;
    void Burn() override;

    int KeySize() const { return FKeySize; }
    int Rounds() const { return Nr; }
    // The FCols = 4 * Nr + 4 words of the enciphering schedule.
    std::span<const std::uint32_t> EncryptionSchedule() const { return {w.data(), static_cast<std::size_t>(FCols)}; }
    // The deciphering schedule of the equivalent inverse cipher: round keys in reverse order,
    // InvMixColumns applied to the inner ones. Made on the first call: OFB never needs it.
    std::span<const std::uint32_t> DecryptionSchedule() const;
    bool HasDecryptionSchedule() const { return FHasDecryptionSchedule; }

private:
    int FKeySize; // bits
    int Nk;       // key length in words: 4, 6 or 8
    int Nr;       // rounds: 10, 12 or 14
    int FCols;    // schedule length in words
    std::array<std::uint32_t, 60> w{};
    mutable std::array<std::uint32_t, 60> dw{};
    mutable bool FHasDecryptionSchedule = false;
};

// Calls Action with the key's number of rounds as a compile-time constant (a std::integral_constant), so
// that a loop over the rounds can be unrolled for each key size.
template <typename TAction> void WithRounds(const TAESKey& Key, TAction Action)
{
    switch (Key.Rounds()) {
    case 10:
        return Action(std::integral_constant<int, 10>{});
    case 12:
        return Action(std::integral_constant<int, 12>{});
    default:
        return Action(std::integral_constant<int, 14>{});
    }
}

// One of several OFB key streams made side by side under one key: the next Blocks key-stream blocks of
// the chain whose register is CV go to Out, and CV moves on with them. With In, Out receives In XOR the
// key stream instead, the OFB run of that data (In and Out may be the same); In is given for every lane
// of a call or for none.
struct TOfbLane
{
    std::uint8_t* CV;
    std::uint8_t* Out;
    std::size_t Blocks;
    const std::uint8_t* In = nullptr;
};

// The block transform, one 16-byte block with one key. The portable one uses 32-bit tables; the
// processor's AES instructions stand in for it where they exist.
// The table path is not constant-time: which table entries it reads depends on the key and the data, so
// a program sharing the processor's cache could learn about the key from its timing. It runs only where
// the processor (or the compiler) has no AES-NI; the AES-NI path takes the same time whatever the data.
struct TAESBlockFunctions
{
    void (*Encrypt)(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out);
    void (*Decrypt)(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out);
    // Output feedback over whole blocks, the chaining register CV carried across them: for each block
    // CV = E(CV), then Out = In XOR CV. In and Out may be the same buffer.
    void (*EncryptOFB)(const TAESKey& Key, std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out,
                       std::size_t Blocks);
    // Every lane's key stream. The chains are independent, so the hardware path runs their rounds
    // interleaved and one chain's latency hides behind the others'.
    void (*KeyStreams)(const TAESKey& Key, std::span<const TOfbLane> Lanes);
};
const TAESBlockFunctions& PortableAESFunctions();
// The AES-NI functions, or null when the processor (or the compiler) has none.
const TAESBlockFunctions* HardwareAESFunctions();
// The functions new block codecs use: the hardware ones when there are any.
const TAESBlockFunctions& SelectedAESFunctions();

class TAESBlockCodec : public IBlockCodec
{
public:
    explicit TAESBlockCodec(const TAESKey& Key, const TAESBlockFunctions& Functions = SelectedAESFunctions())
        : FKey(Key), FFunctions(Functions)
    {
    }
    void Encrypt_Block(const std::uint8_t* Plaintext, std::uint8_t* Ciphertext) override
    {
        FFunctions.Encrypt(FKey, Plaintext, Ciphertext);
    }
    void Decrypt_Block(std::uint8_t* Plaintext, const std::uint8_t* Ciphertext) override
    {
        FFunctions.Decrypt(FKey, Ciphertext, Plaintext);
    }
    void Encrypt_OFB(std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override
    {
        FFunctions.EncryptOFB(FKey, CV, In, Out, Blocks);
    }
    void Burn() override {} // the state lives only in registers during a block

private:
    const TAESKey& FKey;
    const TAESBlockFunctions& FFunctions;
};
