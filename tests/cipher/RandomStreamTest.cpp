// The nonce generator: little-endian generator states, one after another.
#include "cipher/RandomStream.h"

#include <gtest/gtest.h>

#include <array>

TEST(RandomStream, ServesSuccessiveStatesLittleEndian)
{
    // Known answers of the step state * 6364136223846793005 + 1 (mod 2^64), worked out once apart from this code.
    TRandomStream& random = TRandomStream::Instance();
    random.SetSeed(0x0123456789ABCDEFu);
    std::array<std::uint8_t, 24> bytes{};
    EXPECT_EQ(random.Read(bytes.data(), bytes.size()), bytes.size());
    const std::array<std::uint8_t, 24> expected = {
        0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01,  // the seed itself
        0x04, 0xC4, 0x77, 0x3E, 0xA4, 0xB1, 0xDD, 0x18,  // 0x18DDB1A43E77C404
        0xB5, 0x70, 0x9F, 0xAB, 0x76, 0xE3, 0x61, 0x08}; // 0x0861E376AB9F70B5
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(random.Seed(), 0xABCA681399499AD2u);
}

TEST(RandomStream, PiecesReadTheSameBytes)
{
    TRandomStream& random = TRandomStream::Instance();
    std::array<std::uint8_t, 16> whole{}, pieces{};
    random.SetSeed(42);
    random.Read(whole.data(), whole.size());
    random.SetSeed(42);
    random.Read(pieces.data(), 3);
    random.Read(pieces.data() + 3, 0);
    random.Read(pieces.data() + 3, 5);
    random.Read(pieces.data() + 8, 8);
    EXPECT_EQ(whole, pieces);
}

TEST(RandomStream, RandomizeLeavesTheFixedState)
{
    TRandomStream& random = TRandomStream::Instance();
    random.SetSeed(42);
    random.Randomize();
    const std::uint64_t first = random.Seed();
    random.Randomize();
    EXPECT_NE(random.Seed(), first);
    EXPECT_NE(first, 0x7D720F6E9086DD63u); // the step after the fixed state 42
}
