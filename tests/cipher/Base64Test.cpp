// Base64: RFC 4648 vectors, the lenient decoder's rules, the two encoders, agreement with OpenSSL.
#include "cipher/Base64.h"

#include "CipherTestSupport.h"

#ifdef TV_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace CipherTest;

namespace {

std::string Decoded(std::string_view text)
{
    const TBytes bytes = DecodeBase64(text);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(EncodeBase64(ToBytes(plain)), encoded);
        EXPECT_EQ(Decoded(encoded), plain);
    }
}

TEST(Base64, LenientDecoding)
{
    const struct
    {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"Zm9vYg", "foo"},   // a trailing partial group is ignored
        {"Zm9", ""},         // fewer than four characters: nothing
        {"Zm9vY", "foo"},    // one character too many
        {"Zg==Zm8=", "ffo"}, // "=" ends only its own group
        {"Zg=x", "f"},       // whatever follows "=" in the group is skipped
        {"=Zm9", ""},        // "=" first: the group gives nothing
        {"Zm9v!mFy", "foo\xFE"
                     "ar"},                // a foreign character spoils its group only
        {"Zm9v\nYmFy", "foo\xFD\x89\x85"}, // so does a line break; the tail "y" is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(ToBytes(Decoded(c.text))), ToHex(ToBytes(c.bytes))) << c.text;
}

// Lengths around the vector steps' sixteen-byte reads; the long ones hold every 6-bit value in every place
// of a step.
namespace {

std::vector<std::size_t> EncoderLengths()
{
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 200; ++length)
        lengths.push_back(length);
    for (std::size_t length : {4095, 4096, 4097, 65536 + 5})
        lengths.push_back(length);
    return lengths;
}

} // namespace

// The vector encoder against the group-by-group one, both appending after text already there.
TEST(Base64, BothEncodersGiveTheSameText)
{
    std::mt19937_64 random(3);
    for (std::size_t length : EncoderLengths()) {
        const Bytes data = RandomBytes(random, length);
        std::string fast = "x", portable = "x";
        AppendBase64(data, fast);
        AppendBase64Portable(data, portable);
        EXPECT_EQ(fast, portable) << length;
    }
}

// Long runs decode sixteen characters at a time where the processor can: every character of the alphabet
// at every place in a step, and a character beside each range of the alphabet (or "=", or beyond ASCII)
// anywhere in a step, give the bytes of decoding group by group, the lenient way included.
TEST(Base64, RunsDecodeAsGroupByGroup)
{
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string runs;
    for (std::size_t shift = 0; shift < 16; ++shift)
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            runs += alphabet[(i * 7 + shift) % alphabet.size()];
    const auto groupByGroup = [](std::string_view text) {
        std::string bytes;
        for (std::size_t at = 0; at + 4 <= text.size(); at += 4)
            bytes += Decoded(text.substr(at, 4));
        return bytes;
    };
    EXPECT_EQ(Decoded(runs), groupByGroup(runs));
    for (int odd = 0; odd < 256; ++odd) // every byte, the alphabet's own among them
        for (std::size_t at : {0, 3, 5, 15, 16, 30, 47, 48, 63, 200}) {
            std::string text = runs.substr(0, 260);
            text[at] = static_cast<char>(odd);
            ASSERT_EQ(Decoded(text), groupByGroup(text)) << odd << " at " << at;
        }
}

#ifdef TV_HAVE_OPENSSL

TEST(Base64, AgreesWithOpenSsl)
{
    std::mt19937_64 random(2);
    for (std::size_t length : EncoderLengths()) {
        const Bytes data = RandomBytes(random, length);
        std::string expected(4 * ((length + 2) / 3) + 1, '\0');
        expected.resize(static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), data.data(), static_cast<int>(length))));
        const std::string encoded = EncodeBase64(data);
        EXPECT_EQ(encoded, expected) << length;
        EXPECT_EQ(ToBytes(DecodeBase64(encoded)), data) << length;
    }
}

#endif

// A Base64 text fed in pieces of whole groups is whole only with "=" as the last one or two characters.
TEST(Base64, GroupsAreWholeOnlyWithPaddingAtTheEnd)
{
    const struct
    {
        std::vector<std::string_view> pieces;
        bool whole;
    } cases[] = {
        {{"QUJD", "REVG"}, true},  {{"QUI=", ""}, true},      {{"QQ=="}, true},          {{"", ""}, true},
        {{"QQ==", "QUJD"}, false}, {{"QUJDQQ==QUJD"}, false}, {{"Q==="}, false},         {{"QU=D"}, false},
        {{"=QUJ"}, false},         {{"QUJD", "Q=I="}, false}, {{"QUI=", "QUI="}, false},
    };
    for (const auto& c : cases) {
        bool ended = false;
        bool whole = true;
        for (std::string_view piece : c.pieces)
            whole = Base64GroupsWhole(piece, ended) && whole;
        EXPECT_EQ(whole, c.whole) << c.pieces.front();
    }
}

// Decoding where the pieces lie gives the bytes and the verdict of decoding the text at once, wherever
// the text is cut and whatever odd character stands in a group split between two pieces.
TEST(Base64, PiecesDecodeAsTheWholeText)
{
    const std::string valid = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w";
    std::vector<std::string> texts = {
        valid, valid + "QQ==", valid + "QUI=", valid + "QUJ", valid + "Q", "QUI=" + valid};
    for (const char odd : {'=', '@', '\n', '\xff'})
        for (std::size_t at : {0u, 2u, 3u, 17u, 30u}) {
            std::string text = valid + "QUI=";
            text[at] = odd;
            texts.push_back(text);
        }
    for (const std::string& text : texts)
        for (std::size_t first = 0; first <= text.size(); ++first)
            for (std::size_t second = first; second <= text.size(); second += 5) {
                std::string pending;
                TBytes expected;
                bool padded = false, expectedWhole = true;
                DecodePendingBase64(pending, text, expected, padded, expectedWhole);
                expectedWhole = expectedWhole && pending.empty();

                TBase64PieceDecoder decoder;
                TBytes bytes;
                bool whole = true;
                const std::string_view view(text);
                for (std::string_view piece :
                     {view.substr(0, first), view.substr(first, second - first), view.substr(second)}) {
                    const std::size_t start = bytes.size();
                    bytes.resize(start + TBase64PieceDecoder::Room(piece.size()));
                    bytes.resize(start + decoder.Decode(piece, bytes.data() + start, whole));
                }
                whole = whole && !decoder.Carries();
                ASSERT_EQ(ToBytes(bytes), ToBytes(expected)) << text << " cut at " << first << ", " << second;
                ASSERT_EQ(whole, expectedWhole) << text << " cut at " << first << ", " << second;
            }
}

// The sixteen-character steps run only where the processor lists SSSE3: ECX bit 9 of leaf 1, no other bit
// (SSE3 is ECX bit 0, and EDX lists older sets), and this processor's answer is the one its system reports.
TEST(Base64, SixteenCharacterStepsOnlyWhereTheProcessorListsSsse3)
{
    const std::uint32_t ssse3 = 1u << 9;
    const struct
    {
        const char* what;
        TCpuidLeaf1 leaf;
        bool lists;
    } cases[] = {
        {"SSSE3 alone", {ssse3, 0}, true},
        {"every set", {0xFFFFFFFFu, 0xFFFFFFFFu}, true},
        {"every set but SSSE3", {~ssse3, 0xFFFFFFFFu}, false},
        {"SSE3 alone", {1u, 0}, false},
        {"the bit in EDX", {0, ssse3}, false},
        {"nothing", {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListsSsse3(c.leaf), c.lists);
    }
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    bool listed = false;
    while (!listed && std::getline(cpuinfo, line))
        listed = line.rfind("flags", 0) == 0 && (line + ' ').find(" ssse3 ") != std::string::npos;
    EXPECT_EQ(Base64UsesSsse3(), listed);
#elif !(defined(__x86_64__) || defined(__i386__))
    EXPECT_FALSE(Base64UsesSsse3());
#endif
}
