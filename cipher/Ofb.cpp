/*
 * OFB links: both block directions ignore their input, write the cipher's encryption of the
 * chaining value and keep that output as the next chaining value.
 */
#include "cipher/Ofb.h"

#include <cstring>

std::unique_ptr<TBlockChainLink> TOFB::Make_Link(IBlockCodec& Cipher, std::span<const std::uint8_t> IV) const
{
    return std::make_unique<TOFBLink>(Cipher, IV);
}

void TOFBLink::Encrypt_Block(const std::uint8_t*, std::uint8_t* Ciphertext)
{
    FCipher.Encrypt_Block(FCV.data(), Ciphertext);
    std::memcpy(FCV.data(), Ciphertext, FCV.size());
}

void TOFBLink::Decrypt_Block(std::uint8_t* Plaintext, const std::uint8_t*)
{
    FCipher.Encrypt_Block(FCV.data(), Plaintext);
    std::memcpy(FCV.data(), Plaintext, FCV.size());
}

void TOFBLink::XorKeyStream(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks)
{
    // Whole blocks only; FCV advancing is left to Encrypt_OFB.
    FCipher.Encrypt_OFB(FCV.data(), In, Out, Blocks);
}
