/*
 * Computes SHA-1 over whole 64-byte blocks given to Update, then pads the leftover in End and
 * writes the big-endian digest. TSHA1 only makes hashers. Each TSHA1_Hasher keeps the chaining
 * words H and a count of bits hashed, and Burn and the destructor wipe both. Callers feed full
 * blocks in order, then call End once.
 */
#include "cipher/Sha1.h"

#include <cstring>

namespace {

// Only called with n of 1, 5 or 30, so neither shift reaches 32.
std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

std::uint32_t LoadBigEndian(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

constexpr std::array<std::uint32_t, 5> InitialValues = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

} // namespace

std::unique_ptr<IHasher> TSHA1::MakeHasher() const
{
    return std::make_unique<TSHA1_Hasher>();
}

TSHA1_Hasher::TSHA1_Hasher() : H(InitialValues) {}

TSHA1_Hasher::~TSHA1_Hasher()
{
    Burn();
}

void TSHA1_Hasher::Burn()
{
    SecureWipe(H.data(), sizeof H);
    SecureWipe(&FBitCount, sizeof FBitCount);
}

void TSHA1_Hasher::Update(const std::uint8_t* Block)
{
    std::uint32_t W[80];
    for (int t = 0; t < 16; ++t)
        W[t] = LoadBigEndian(Block + 4 * t);
    // Expands the 16 message words into the 80-word schedule.
    for (int t = 16; t < 80; ++t)
        W[t] = Rotl(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);

    std::uint32_t a = H[0], b = H[1], c = H[2], d = H[3], e = H[4];
    // Eighty rounds in four groups of 20, each group with its own mixing function and constant.
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t temp = Rotl(a, 5) + f + e + k + W[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    H[0] += a;
    H[1] += b;
    H[2] += c;
    H[3] += d;
    H[4] += e;
    FBitCount += 512;
    SecureWipe(W, sizeof W);
}

// PartBlock must be shorter than 64 bytes, because last[PartBlock.size()] is written.
void TSHA1_Hasher::End(std::span<const std::uint8_t> PartBlock, std::span<std::uint8_t> Digest)
{
    // 0x80, zeros up to 56 mod 64, then the message length in bits, big-endian.
    const std::uint64_t bitCount = FBitCount + 8 * PartBlock.size();
    std::uint8_t last[128] = {};
    std::memcpy(last, PartBlock.data(), PartBlock.size());
    last[PartBlock.size()] = 0x80;
    // Example: 55 leftover bytes plus 0x80 plus the 8 length bytes fill exactly 64; 56 leftover
    // bytes spill over into a second block.
    const std::size_t length = PartBlock.size() < 56 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        last[length - 1 - i] = static_cast<std::uint8_t>(bitCount >> (8 * i));
    for (std::size_t offset = 0; offset < length; offset += 64)
        Update(last + offset);
    // Digest byte i is byte i%4 of word i/4, most significant first; for example, i=5 takes bits
    // 16 to 23 of H[1]. Bytes past Digest.size() are dropped.
    for (std::size_t i = 0; i < 20 && i < Digest.size(); ++i)
        Digest[i] = static_cast<std::uint8_t>(H[i / 4] >> (24 - 8 * (i % 4)));
    SecureWipe(last, sizeof last);
}
