// The nonce generator: little-endian generator states, one after another.
#include "cipher/RandomStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

std::uint64_t Next(std::uint64_t state)
{
    return state * 6364136223846793005u + 1;
}

std::uint64_t LittleEndian(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

TEST(RandomStream, ServesSuccessiveStatesLittleEndian)
{
    TRandomStream& random = TRandomStream::Instance();
    const std::uint64_t seed = 0x0123456789ABCDEFu;
    random.SetSeed(seed);
    std::array<std::uint8_t, 24> bytes{};
    EXPECT_EQ(random.Read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(LittleEndian(bytes.data()), seed);
    EXPECT_EQ(LittleEndian(bytes.data() + 8), Next(seed));
    EXPECT_EQ(LittleEndian(bytes.data() + 16), Next(Next(seed)));
    EXPECT_EQ(random.Seed(), Next(Next(Next(seed))));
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
    EXPECT_NE(first, Next(42));
}
