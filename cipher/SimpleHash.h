#pragma once

// The hashing front end: collects bytes into blocks for the descriptor's hasher.

#include "cipher/Algorithms.h"
#include "cipher/AnsiCodePage.h"

class TSimpleHash
{
public:
    TSimpleHash() = default;
    ~TSimpleHash();
    TSimpleHash(const TSimpleHash&) = delete;
    TSimpleHash& operator=(const TSimpleHash&) = delete;

    // The algorithm descriptor (not owned); setting it burns a run in progress.
    void SetHash(const IHashDsc* Value);
    const IHashDsc* Hash() const { return FHashDsc; }

    void Begin_Hash();
    void UpdateMemory(std::span<const std::uint8_t> Plaintext);
    void End_Hash();
    // Begin, feed the bytes of Text in the encoding, end.
    void HashString(std::u16string_view Text, const TEncoding& Encoding);
    void HashBytes(std::span<const std::uint8_t> Bytes);

    // The digest of the last completed run.
    const TBytes& HashOutputValue() const { return FOutputValue; }
    std::uint64_t Count() const { return FCount; }
    // Drops the hasher and wipes the buffers and the digest.
    void Burn();

private:
    const IHashDsc* FHashDsc = nullptr;
    std::unique_ptr<IHasher> FHasher;
    std::size_t FInputBufferLen = 0;
    TBytes FInputBuffer;
    TBytes FOutputValue;
    std::uint64_t FCount = 0;
};
