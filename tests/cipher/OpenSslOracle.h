#pragma once

// The independent implementations (OpenSSL libcrypto) the cipher is compared with. Linux only: the
// cross-build for Windows has no OpenSSL, and its test files leave these comparisons out.

#include "CipherTestSupport.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace CipherTest {

// AES in OFB mode by OpenSSL, the key size taken from the key.
inline Bytes OpenSslAesOfb(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> data)
{
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ofb()
                               : key.size() == 24 ? EVP_aes_192_ofb()
                                                  : EVP_aes_256_ofb();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    Bytes out(data.size() + 16);
    int length = 0, tail = 0;
    const bool ok = EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv.data()) == 1 &&
                    EVP_EncryptUpdate(context, out.data(), &length, data.data(), static_cast<int>(data.size())) == 1 &&
                    EVP_EncryptFinal_ex(context, out.data() + length, &tail) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok)
        throw std::runtime_error("OpenSSL AES-OFB failed");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

inline Bytes OpenSslSha1(std::span<const std::uint8_t> data)
{
    Bytes digest(SHA_DIGEST_LENGTH);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("OpenSSL SHA-1 failed");
    return digest;
}

} // namespace CipherTest
