// The Base64 decoder on any text: it must agree with the decoding rules taken one character at a time,
// and what it gives must encode and decode back unchanged. The input's bytes, encoded by both encoders,
// must give the same text.
#include "fuzz/FuzzSupport.h"

#include "cipher/Base64.h"

#include <array>
#include <string>
#include <vector>

namespace {
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned Value(char c)
{
    const std::size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? 255 : static_cast<unsigned>(at);
}

// The lenient rules in their plainest form: whole groups of four, each into up to three bytes that start
// at zero; "=" ends a group; a character outside the alphabet counts as 255.
std::vector<std::uint8_t> PlainDecode(std::string_view text)
{
    std::vector<std::uint8_t> out;
    for (std::size_t g = 0; g + 4 <= text.size(); g += 4) {
        std::array<unsigned, 3> bytes{};
        std::size_t completed = 0;
        for (std::size_t j = 0; j < 4 && text[g + j] != '='; ++j) {
            const unsigned v = Value(text[g + j]);
            if (j == 0) {
                bytes[0] += v * 4;
            } else {
                bytes[j - 1] += v >> (6 - 2 * j);
                completed = j;
                if (j < 3)
                    bytes[j] += v << (2 + 2 * j);
            }
        }
        for (std::size_t k = 0; k < completed; ++k)
            out.push_back(static_cast<std::uint8_t>(bytes[k] % 256));
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = Fuzz::Chars(data, size);
    const TBytes decoded = DecodeBase64(text);
    const std::vector<std::uint8_t> expected = PlainDecode(text);
    FUZZ_CHECK(std::vector<std::uint8_t>(decoded.begin(), decoded.end()) == expected);

    const std::string encoded = EncodeBase64(decoded);
    FUZZ_CHECK(encoded.size() == (decoded.size() + 2) / 3 * 4);
    FUZZ_CHECK(encoded.find_first_not_of(std::string(Alphabet) + "=") == std::string::npos);
    FUZZ_CHECK(DecodeBase64(encoded) == decoded);

    std::string fast, portable;
    AppendBase64({data, size}, fast);
    AppendBase64Portable({data, size}, portable);
    FUZZ_CHECK(fast == portable);
    return 0;
}
