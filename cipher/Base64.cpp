#include "cipher/Base64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> DecodeTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(255);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}();

} // namespace

std::string EncodeBase64(std::span<const std::uint8_t> Data)
{
    std::string out;
    out.reserve((Data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < Data.size(); i += 3) {
        const std::size_t k = std::min<std::size_t>(3, Data.size() - i);
        std::uint32_t group = std::uint32_t{Data[i]} << 16;
        if (k > 1)
            group |= std::uint32_t{Data[i + 1]} << 8;
        if (k > 2)
            group |= Data[i + 2];
        for (std::size_t j = 0; j <= k; ++j)
            out.push_back(Alphabet[(group >> (18 - 6 * j)) & 63]);
        out.append(3 - k, '=');
    }
    return out;
}

TBytes DecodeBase64(std::string_view Text)
{
    TBytes out;
    const std::size_t groups = Text.size() / 4;
    out.reserve(3 * groups);
    for (std::size_t g = 0; g < groups; ++g) {
        std::uint8_t bytes[3] = {};
        int completed = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = Text[4 * g + static_cast<std::size_t>(j)];
            if (c == '=')
                break;
            const unsigned v = DecodeTable[static_cast<unsigned char>(c)];
            // Character j holds the low bits of byte j - 1 and the high bits of byte j.
            if (j > 0) {
                bytes[j - 1] = static_cast<std::uint8_t>(bytes[j - 1] + (v >> (6 - 2 * j)));
                completed = j;
            }
            if (j < 3)
                bytes[j] = static_cast<std::uint8_t>(bytes[j] + (v << (2 + 2 * j)));
        }
        out.insert(out.end(), bytes, bytes + completed);
    }
    return out;
}
