// SHA-1 known answers, one-shot against split input, and agreement with OpenSSL at the padding edges.
#include "cipher/Sha1.h"
#include "cipher/SimpleHash.h"

#include "CipherTestSupport.h"
#ifdef TV_HAVE_OPENSSL
#include "OpenSslOracle.h"
#endif

#include <gtest/gtest.h>

using namespace CipherTest;

namespace {

std::string Sha1Hex(std::span<const std::uint8_t> data)
{
    const TSHA1 sha1;
    TSimpleHash hash;
    hash.SetHash(&sha1);
    hash.HashBytes(data);
    return ToHex(hash.HashOutputValue());
}

} // namespace

// Four published vectors: the empty input, "abc", a 56-byte text and a million "a"s. At 56 bytes
// the padding (one 0x80 byte plus the 8-byte length) no longer fits in the first 64-byte block, so
// a second block is needed. The failure message streams the input's size, not the input, so the
// million-byte case does not flood the log.
TEST(Sha1, KnownAnswers)
{
    const struct
    {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sha1Hex(ToBytes(c.input)), c.digest) << c.input.size();
}

TEST(Sha1, DescriptorSelfTest)
{
    const TSHA1 sha1;
    EXPECT_EQ(sha1.ProgId(), "native.hash.SHA-1");
    EXPECT_EQ(sha1.DigestSize(), 160);
    EXPECT_EQ(sha1.UpdateSize(), 512);
    // The descriptor's expected output is compared only after its spaces are removed and its
    // letters lowered, because ToHex gives the unspaced lowercase form the known answers show.
    std::string expected = sha1.SelfTest_Output();
    std::erase(expected, ' ');
    for (char& c : expected)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Sha1Hex(ToBytes(sha1.SelfTest_Input())), expected);
}

TEST(Sha1, SplitInputGivesTheOneShotDigest)
{
    const Bytes million(1000000, 'a');
    const std::string oneShot = Sha1Hex(million);
    const TSHA1 sha1;
    TSimpleHash hash;
    hash.SetHash(&sha1);
    // The sizes 63, 64 and 65 fall on either side of the 64-byte block. 1, 3 and 4097 do not
    // divide a million, so the last piece is short, and the min below cuts it. Begin_Hash restarts
    // the same hash object each round, and Count must come back to the total bytes fed.
    for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u, 4097u}) {
        hash.Begin_Hash();
        for (std::size_t offset = 0; offset < million.size(); offset += piece)
            hash.UpdateMemory(std::span(million).subspan(offset, std::min(piece, million.size() - offset)));
        hash.End_Hash();
        EXPECT_EQ(ToHex(hash.HashOutputValue()), oneShot) << piece;
        EXPECT_EQ(hash.Count(), million.size());
    }
}

#ifdef TV_HAVE_OPENSSL

TEST(Sha1, AgreesWithOpenSslAcrossPaddingEdges)
{
    // The fixed seed makes the data repeatable. Lengths 0 to 300 cross the 55/56-byte padding edge
    // and the 64-byte block edge about five times.
    std::mt19937_64 random(1);
    for (std::size_t length = 0; length <= 300; ++length) {
        const Bytes data = RandomBytes(random, length);
        EXPECT_EQ(Sha1Hex(data), ToHex(OpenSslSha1(data))) << length;
    }
}

#endif

TEST(Sha1, BurnWipesTheDigest)
{
    const TSHA1 sha1;
    TSimpleHash hash;
    hash.SetHash(&sha1);
    hash.HashBytes(ToBytes("abc"));
    ASSERT_EQ(hash.HashOutputValue().size(), 20u);
    // After Burn the digest is expected to be gone, not only zeroed: the output is empty.
    hash.Burn();
    EXPECT_TRUE(hash.HashOutputValue().empty());
}
