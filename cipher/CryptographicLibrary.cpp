/*
 * Builds the registry once in the constructor: one stream adapter, three AES objects for 128, 192
 * and 256-bit keys, one OFB model and one SHA-1 hash, each owned by its category's vector. Each
 * lookup scans only its own category and returns a borrowed pointer, valid while the library
 * lives.
 */
#include "cipher/CryptographicLibrary.h"

#include "cipher/Aes.h"
#include "cipher/Ofb.h"
#include "cipher/Sha1.h"
#include "cipher/StreamToBlock.h"

namespace {

// Linear scan in registration order; the first ProgId match wins, and no match gives nullptr.
template <typename T> const T* Find(const std::vector<std::unique_ptr<T>>& list, std::string_view ProgId)
{
    for (const auto& algorithm : list)
        if (algorithm->ProgId() == ProgId)
            return algorithm.get();
    return nullptr;
}

} // namespace

TCryptographicLibrary::TCryptographicLibrary()
{
    FStreamCiphers.push_back(std::make_unique<TStreamToBlock_Adapter>());
    // One AES object per key size, each answering to its own ProgId.
    for (int keySize : {128, 192, 256})
        FBlockCiphers.push_back(std::make_unique<TAES>(keySize));
    FChainingModels.push_back(std::make_unique<TOFB>());
    FHashes.push_back(std::make_unique<TSHA1>());
}

TCryptographicLibrary::~TCryptographicLibrary() = default;

const IStreamCipher* TCryptographicLibrary::StreamCipherIntfc(std::string_view ProgId) const
{
    return Find(FStreamCiphers, ProgId);
}

const IBlockCipher* TCryptographicLibrary::BlockCipherIntfc(std::string_view ProgId) const
{
    return Find(FBlockCiphers, ProgId);
}

const IBlockChainingModel* TCryptographicLibrary::BlockChainingModelIntfc(std::string_view ProgId) const
{
    return Find(FChainingModels, ProgId);
}

const IHashDsc* TCryptographicLibrary::HashIntfc(std::string_view ProgId) const
{
    return Find(FHashes, ProgId);
}
