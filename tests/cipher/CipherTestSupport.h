#pragma once

// Hex helpers and the AES paths every comparison runs through. The comparisons with OpenSSL are in
// OpenSslOracle.h.

#include "cipher/Aes.h"
#include "cipher/CodecError.h"
#include "cipher/SecureWipe.h"

#include <cstdint>
#include <functional>
#include <random>
#include <span>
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
