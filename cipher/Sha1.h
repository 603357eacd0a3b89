/*
 * Declares the SHA-1 descriptor, which reports 160-bit digests over 512-bit blocks, gives a
 * self-test pair and hands out hashers, and the hasher that holds the running state.
 */
#pragma once

// SHA-1 (FIPS 180-4): the descriptor and its compression state.

#include "cipher/Algorithms.h"

#include <array>

class TSHA1 : public IHashDsc
{
public:
    std::string DisplayName() const override { return "SHA-1"; }
    std::string ProgId() const override { return "native.hash.SHA-1"; }
    TAlgorithmicFeatureSet Features() const override { return afCryptographicallyWeak | afOpenSourceSoftware; }
    int DigestSize() const override { return 160; }
    int UpdateSize() const override { return 512; }
    std::unique_ptr<IHasher> MakeHasher() const override;
    std::string SelfTest_Input() const override { return "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"; }
    std::string SelfTest_Output() const override { return "84983E44 1C3BD26E BAAE4AA1 F95129E5 E54670F1"; }
};

class TSHA1_Hasher : public IHasher
{
public:
    TSHA1_Hasher();
    ~TSHA1_Hasher() override;
    void Update(const std::uint8_t* Block) override;
    void End(std::span<const std::uint8_t> PartBlock, std::span<std::uint8_t> Digest) override;
    void Burn() override;

private:
    // Chaining words: they start from InitialValues and are added to after each block, and End
    // reads the digest from them.
    std::array<std::uint32_t, 5> H;
    // Bits hashed so far, 512 per Update; End adds the leftover bytes to this count for the length
    // field.
    std::uint64_t FBitCount = 0;
};
