// What the cipher takes from the operating system: the nonce generator's seed, and on Windows the
// active ANSI code page, which must convert as our own Windows-1250 table does.
#include "cipher/AnsiCodePage.h"
#include "cipher/RandomStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// getrandom on Linux, BCryptGenRandom on Windows; the clock only when the system has none.
TEST(OperatingSystem, NonceGeneratorIsSeededFromTheSystemRandomSource)
{
    TRandomStream& random = TRandomStream::Instance();
    random.SetSeed(0);
    random.Randomize();
    EXPECT_TRUE(random.SeededFromSystem());
    EXPECT_NE(random.Seed(), 1u); // one step from an untouched state
}

#ifdef _WIN32

namespace {

std::string Hex(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        char unit[8];
        std::snprintf(unit, sizeof unit, "U+%04X ", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

std::u16string TableText(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    out.resize(Windows1250ToUnicode(bytes, out.data()));
    return out;
}

} // namespace

// The check runs under a Hungarian locale, so that what follows compares Windows-1250 with Windows-1250.
TEST(Windows, ActiveCodePageIsWindows1250)
{
    EXPECT_EQ(GetACP(), 1250u);
}

TEST(Windows, EveryByteConvertsAsTheTableHasIt)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string text = AnsiToUnicode(byte);
        EXPECT_EQ(Hex(text), Hex(TableText(byte))) << "byte " << b;
        EXPECT_EQ(UnicodeToAnsi(text), byte) << "byte " << b;
    }
}

// The system's default conversion gives a look-alike for many characters the code page lacks ("ã" as
// "a"); ours gives what the table gives, the byte where there is one and "?" for all others.
TEST(Windows, EveryCharacterConvertsAsTheTableHasIt)
{
    std::string differences;
    int count = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::u16string text(1, static_cast<char16_t>(c));
        if (UnicodeToAnsi(text) != UnicodeToWindows1250(text) && ++count <= 20)
            differences += Hex(text) + "-> \"" + UnicodeToAnsi(text) + "\"; ";
    }
    EXPECT_EQ(count, 0) << differences;
}

#endif
