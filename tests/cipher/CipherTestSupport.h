#pragma once

// Hex helpers, the independent implementations (OpenSSL libcrypto) the cipher is compared with, and
// the AES paths every comparison runs through.

#include "cipher/Aes.h"
#include "cipher/CodecError.h"
#include "cipher/SecureWipe.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CipherTest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes FromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ') {
            --i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 15]);
    }
    return out;
}

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

template <typename Alloc> Bytes ToBytes(const std::vector<std::uint8_t, Alloc>& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

inline Bytes RandomBytes(std::mt19937_64& random, std::size_t count)
{
    Bytes out(count);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(random());
    return out;
}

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

// The AES block functions a test can run: the portable ones, and the AES-NI ones where the processor
// has them.
struct AesPath
{
    std::string name;
    const TAESBlockFunctions* functions;
};

inline std::vector<AesPath> AesPaths()
{
    std::vector<AesPath> paths{{"portable", &PortableAESFunctions()}};
    if (HardwareAESFunctions())
        paths.push_back({"AES-NI", HardwareAESFunctions()});
    return paths;
}

inline Bytes OpenSslSha1(std::span<const std::uint8_t> data)
{
    Bytes digest(SHA_DIGEST_LENGTH);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("OpenSSL SHA-1 failed");
    return digest;
}

// The IV of a message: its 8-byte nonce followed by 8 zero bytes.
inline Bytes IvOfNonce(std::span<const std::uint8_t> nonce)
{
    Bytes iv(nonce.begin(), nonce.begin() + 8);
    iv.resize(16, 0);
    return iv;
}

} // namespace CipherTest

// The message a cipher misuse raises, or "(nothing raised)".
inline std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ECodecError& error) {
        return error.what();
    }
    return "(nothing raised)";
}
