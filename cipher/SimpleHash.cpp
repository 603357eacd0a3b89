/*
 * Hashes bytes with the hasher a descriptor makes, handing it input one block at a time. A run is
 * Begin_Hash, any number of UpdateMemory calls, then End_Hash; HashBytes and HashString perform
 * all three, and the last two use the hasher the first makes. Burn, at each start and on
 * destruction, drops the hasher and wipes the buffer and digest.
 */
#include "cipher/SimpleHash.h"

#include <algorithm>

TSimpleHash::~TSimpleHash()
{
    Burn();
}

void TSimpleHash::SetHash(const IHashDsc* Value)
{
    // Ends any run under the previous descriptor before the new one is used.
    Burn();
    FHashDsc = Value;
}

void TSimpleHash::Burn()
{
    if (FHasher)
        FHasher->Burn();
    FHasher.reset();
    SecureWipe(FInputBuffer);
    SecureWipe(FOutputValue);
    FCount = 0;
}

void TSimpleHash::Begin_Hash()
{
    // Also zeroes FCount and wipes the last digest, so both describe only this run.
    Burn();
    FHasher = FHashDsc->MakeHasher();
    FInputBufferLen = static_cast<std::size_t>(FHashDsc->UpdateSize() / 8);
    FInputBuffer.reserve(FInputBufferLen);
}

void TSimpleHash::UpdateMemory(std::span<const std::uint8_t> Plaintext)
{
    FCount += Plaintext.size();
    while (!Plaintext.empty()) {
        // Whole blocks go straight from the input; only a partial block is collected.
        if (FInputBuffer.empty() && Plaintext.size() >= FInputBufferLen) {
            FHasher->Update(Plaintext.data());
            Plaintext = Plaintext.subspan(FInputBufferLen);
            continue;
        }
        // With a 64-byte block, 100 bytes fed into an empty buffer send 64 straight to the hasher
        // and leave 36 collected; 30 more then fill it to 64 and leave 2.
        const std::size_t take = std::min(FInputBufferLen - FInputBuffer.size(), Plaintext.size());
        FInputBuffer.insert(FInputBuffer.end(), Plaintext.begin(),
                            Plaintext.begin() + static_cast<std::ptrdiff_t>(take));
        Plaintext = Plaintext.subspan(take);
        if (FInputBuffer.size() == FInputBufferLen) {
            FHasher->Update(FInputBuffer.data());
            SecureWipe(FInputBuffer);
        }
    }
}

void TSimpleHash::End_Hash()
{
    FOutputValue.assign(static_cast<std::size_t>(FHashDsc->DigestSize() / 8), 0);
    FHasher->End(FInputBuffer, FOutputValue);
    FHasher->Burn();
    FHasher.reset();
    SecureWipe(FInputBuffer);
}

void TSimpleHash::HashString(std::u16string_view Text, const TEncoding& Encoding)
{
    std::string bytes = Encoding.GetBytes(Text);
    HashBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    SecureWipe(bytes);
}

void TSimpleHash::HashBytes(std::span<const std::uint8_t> Bytes)
{
    Begin_Hash();
    UpdateMemory(Bytes);
    End_Hash();
}
