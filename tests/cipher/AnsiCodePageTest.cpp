// The ANSI code page: our Windows-1250 table off Windows, the active code page on Windows.
#include "cipher/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#ifndef _WIN32
#include <iconv.h>
#endif

TEST(AnsiCodePage, EveryByteConvertsBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string text = AnsiToUnicode(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(UnicodeToAnsi(text), all);
}

// Long texts go through in chunks of ASCII. Whatever stands where, a text converts as its characters
// do one by one: the fast runs must stop at the right place and the surrogate pairs stay whole.
TEST(AnsiCodePage, LongTextsConvertAsTheirCharactersDo)
{
    const std::u16string pieces[] = {u"a",      u"Z",          u"~",      u"\u00E1", u"\u0151", u"\u20AC",
                                     u"\u65E5", u"\U0001F600", u"\xD83D", u"\xDE00", u"\u007F", u"\u0080"};
    std::mt19937 random(8);
    for (int round = 0; round < 400; ++round) {
        std::u16string text;
        std::string expected;
        const std::size_t count = random() % 80;
        for (std::size_t i = 0; i < count; ++i) {
            // Mostly ASCII, as real texts are, so that long runs form.
            const std::u16string& piece = pieces[random() % 4 == 0 ? random() % std::size(pieces) : 0];
            if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF && piece[0] >= 0xDC00 &&
                piece[0] <= 0xDFFF)
                continue; // a lone high surrogate then a lone low one would make a pair
            text += piece;
            expected += UnicodeToAnsi(piece);
        }
        ASSERT_EQ(UnicodeToAnsi(text), expected) << round;

        std::string bytes;
        std::u16string widened;
        for (std::size_t i = random() % 70; i > 0; --i) {
            bytes.push_back(static_cast<char>(random() % 3 == 0 ? random() % 256 : 'a' + random() % 26));
            widened += AnsiToUnicode(bytes.substr(bytes.size() - 1));
        }
        ASSERT_TRUE(AnsiToUnicode(bytes) == widened) << round;
    }
}

// Off Windows our own table; on Windows the system's conversion, which must give the same (the check
// runs with Windows-1250 as the active code page).
TEST(AnsiCodePage, HungarianLettersAreWindows1250)
{
    EXPECT_EQ(UnicodeToAnsi(u"Árvíztűrő tükörfúrógép"), "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p");
    EXPECT_EQ(UnicodeToAnsi(u"ŐŰ€»–"), "\xD5\xDB\x80\xBB\x96");
}

TEST(AnsiCodePage, UndefinedBytesDecodeToC1Controls)
{
    for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(AnsiToUnicode(std::string(1, static_cast<char>(b))), std::u16string(1, char16_t{b}));
}

TEST(AnsiCodePage, UnmappableCharactersBecomeQuestionMarks)
{
    const struct
    {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"日本", "??"},
        {u"a\U0001F600b", "a?b"}, // a surrogate pair is one character
        {u"a\xD83D"
         "b",
         "a?b"},                        // a lone high surrogate
        {u"\xDE00", "?"},               // a lone low surrogate
        {u"\x0080\x0082\x00E3", "???"}, // C1 controls without a byte, and ã, are not in the code page
        {u"ÿõ", "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeToAnsi(c.text), c.bytes);
}

#ifndef _WIN32

// The table against the C library's own Windows-1250, byte by byte.
TEST(AnsiCodePage, TableAgreesWithIconv)
{
    iconv_t converter = iconv_open("UTF-16LE", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "no CP1250 in iconv";
    for (int b = 0x80; b < 0x100; ++b) {
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue;
        char in = static_cast<char>(b);
        char out[4] = {};
        char* inPointer = &in;
        char* outPointer = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1)) << b;
        const auto expected =
            static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
        EXPECT_EQ(AnsiToUnicode(std::string(1, in)), std::u16string(1, expected)) << b;
    }
    iconv_close(converter);
}

#endif

// A field converts as the plain conversion followed by the byte fix-up does, whichever character stands
// at whichever place of its eight-character chunks: the fast runs must stop at CR, LF and anything not
// ASCII, and the reserved byte must give way wherever it comes from.
TEST(AnsiCodePage, FieldConversionIsThePlainOneWithItsBytesFixed)
{
    constexpr char Reserved = '\xBB';
    constexpr char StandIn = '\x9B';
    const auto plain = [&](std::u16string_view text) {
        std::string bytes = UnicodeToWindows1250(text);
        for (char& b : bytes)
            b = b == '\r' || b == '\n' ? ' ' : b == Reserved ? StandIn : b;
        return bytes;
    };
    const auto field = [&](std::u16string_view text) {
        std::string bytes(text.size(), '\0');
        bytes.resize(UnicodeToWindows1250Field(text, bytes.data(), Reserved, StandIn));
        return bytes;
    };
    const std::u16string filler = u"abcdefghijklmnopqrstu";
    for (std::size_t length : {1u, 7u, 8u, 9u, 17u, 21u})
        for (std::size_t at = 0; at < length; ++at)
            for (char32_t c = 0; c <= 0x10000; ++c) {
                std::u16string text = filler.substr(0, length);
                if (c == 0x10000)
                    text.replace(at, 1, u"\U0001F600"); // a surrogate pair, one "?"
                else
                    text[at] = static_cast<char16_t>(c);
                ASSERT_EQ(field(text), plain(text)) << "character " << static_cast<unsigned>(c) << " at " << at;
            }
    // Several in one chunk: Hungarian letters, line breaks, the separator, surrogate pairs and halves.
    const std::u16string pieces[] = {u"a",      u"\u00E1",     u"\u0171", u"\r",    u"\n",
                                     u"\u00BB", u"\U0001F600", u"\xD83D", u"\xDE00"};
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        for (std::size_t i = random() % 40; i > 0; --i)
            text += pieces[random() % 3 == 0 ? random() % std::size(pieces) : 0];
        ASSERT_EQ(field(text), plain(text)) << round;
    }
}

// Bytes widen as they do one by one, whichever byte stands at whichever place of the sixteen- and
// eight-byte runs.
TEST(AnsiCodePage, EveryByteAnywhereWidensAsItDoesAlone)
{
    for (std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 25u, 33u})
        for (std::size_t at = 0; at < length; ++at)
            for (int b = 0; b < 256; ++b) {
                std::string bytes(length, 'k');
                bytes[at] = static_cast<char>(b);
                std::u16string expected(length, u'k');
                expected[at] = AnsiToUnicode(bytes.substr(at, 1))[0];
                ASSERT_TRUE(AnsiToUnicode(bytes) == expected) << "byte " << b << " at " << at << " of " << length;
            }
}
