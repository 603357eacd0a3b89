#pragma once

// The algorithm registry: algorithm objects known by their program identifiers. It holds the stream
// adapter "native.StreamToBlock", "native.AES-128", "native.AES-192", "native.AES-256", "native.OFB"
// and "native.hash.SHA-1"; an identifier that is not registered resolves to null.

#include "cipher/Algorithms.h"

#include <string_view>
#include <vector>

class TCryptographicLibrary
{
public:
    TCryptographicLibrary();
    ~TCryptographicLibrary();
    TCryptographicLibrary(const TCryptographicLibrary&) = delete;
    TCryptographicLibrary& operator=(const TCryptographicLibrary&) = delete;

    const IStreamCipher* StreamCipherIntfc(std::string_view ProgId) const;
    const IBlockCipher* BlockCipherIntfc(std::string_view ProgId) const;
    const IBlockChainingModel* BlockChainingModelIntfc(std::string_view ProgId) const;
    const IHashDsc* HashIntfc(std::string_view ProgId) const;

private:
    std::vector<std::unique_ptr<IStreamCipher>> FStreamCiphers;
    std::vector<std::unique_ptr<IBlockCipher>> FBlockCiphers;
    std::vector<std::unique_ptr<IBlockChainingModel>> FChainingModels;
    std::vector<std::unique_ptr<IHashDsc>> FHashes;
};
