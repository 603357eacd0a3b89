#pragma once

// Output feedback chaining: the key stream O1 = E(IV), Oi = E(Oi-1); the encryptor XORs it in.

#include "cipher/Algorithms.h"

class TOFB : public IBlockChainingModel
{
public:
    std::string DisplayName() const override { return "OFB"; }
    std::string ProgId() const override { return "native.OFB"; }
    TAlgorithmicFeatureSet Features() const override { return afCryptographicallyWeak | afOpenSourceSoftware; }
    std::unique_ptr<TBlockChainLink> Make_Link(IBlockCodec& Cipher, std::span<const std::uint8_t> IV) const override;
};

// Both directions write the next key-stream block; the data argument is not read.
class TOFBLink : public TBlockChainLink
{
public:
    using TBlockChainLink::TBlockChainLink;
    void Encrypt_Block(const std::uint8_t* Plaintext, std::uint8_t* Ciphertext) override;
    void Decrypt_Block(std::uint8_t* Plaintext, const std::uint8_t* Ciphertext) override;
    // The whole run inside the block codec, which may keep its key in registers across blocks.
    void XorKeyStream(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override;
};
