#include "cipher/AnsiCodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>

#include <climits>
#include <stdexcept>
#endif

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Windows-1250, bytes 0x80-0xFF. The undefined bytes 0x81, 0x83, 0x88, 0x90 and 0x98 map to the C1
// control of the same value, so that any byte string converts to text and back unchanged.
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

// Character -> byte: ASCII as it is, the high half from the table, "?" where the character has no byte.
// Every character with a byte lies below U+2123, so one lookup without a branch on the character's kind
// converts mixed Hungarian text.
constexpr std::size_t ReverseSize = 0x2123;
constexpr auto Reverse = [] {
    std::array<std::uint8_t, ReverseSize> table{};
    table.fill('?');
    for (std::size_t c = 0; c < 0x80; ++c)
        table[c] = static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < HighHalf.size(); ++i)
        table[HighHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
    return table;
}();

// Every byte's character: ASCII as it is, the high half from the table.
constexpr auto ByteToChar = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t i = 0; i < 128; ++i)
        table[i] = static_cast<char16_t>(i);
    for (std::size_t i = 0; i < HighHalf.size(); ++i)
        table[128 + i] = HighHalf[i];
    return table;
}();

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Texts are mostly ASCII, and Base64 text is nothing else: its runs go sixteen characters at a time.
// Each returns how many characters it converted from the start, stopping before a chunk that is not ASCII.
std::size_t NarrowAscii(const char16_t* in, std::size_t size, char* out)
{
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        const __m128i outside = _mm_and_si128(_mm_or_si128(a, b), nonAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#else
    (void)in, (void)size, (void)out;
#endif
    return i;
}

std::size_t WidenAscii(const char* in, std::size_t size, char16_t* out)
{
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
    }
    // Fields are short: eight more at once, and then the eight that end the text, again over some already
    // written the same way.
    const auto widen = [&](std::size_t at) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        return true;
    };
    if (i + 8 <= size && widen(i))
        i += 8;
    if (i < size && size - i < 8 && size >= 8 && widen(size - 8))
        i = size;
#else
    (void)in, (void)size, (void)out;
#endif
    return i;
}

// What a field's character without a surrogate half becomes; see UnicodeToWindows1250Field.
char FieldByte(char16_t c, char Reserved, char StandIn)
{
    const char byte = c < ReverseSize ? static_cast<char>(Reverse[c]) : '?';
    if (byte == '\r' || byte == '\n')
        return ' ';
    return byte == Reserved ? StandIn : byte;
}

// Fields are short and mostly ASCII: eight characters go at once, those that are not ASCII or are CR or LF
// then looked up one by one in place. Chunks with a surrogate half are left to the caller, for their pairs.
// The text's last few go as the eight that end it, over some written already (the same bytes). Returns how
// many characters it converted from the start, each into one byte.
std::size_t NarrowFieldChunks(const char16_t* in, std::size_t size, char* out, char Reserved, char StandIn)
{
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    const auto convert = [&](std::size_t at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, surrogateBits), surrogate)) != 0)
            return false;
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(a, lf));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(a, nonAscii), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(a, a));
        // Two mask bits per character; the odd ones are dropped.
        for (auto others = static_cast<unsigned>(~_mm_movemask_epi8(_mm_andnot_si128(breaks, ascii)) & 0x5555);
             others != 0; others &= others - 1) {
            const auto j = static_cast<std::size_t>(std::countr_zero(others) / 2);
            out[at + j] = FieldByte(in[at + j], Reserved, StandIn);
        }
        return true;
    };
    for (; i + 8 <= size; i += 8)
        if (!convert(i))
            return i;
    if (i < size && size >= 8 && convert(size - 8))
        return size;
#else
    (void)in, (void)size, (void)out, (void)Reserved, (void)StandIn;
#endif
    return i;
}

} // namespace

std::string UnicodeToWindows1250(std::u16string_view text)
{
    // Never more bytes than code units, so the text is written in place: no reallocation leaves copies behind.
    std::string out(text.size(), '\0');
    out.resize(UnicodeToWindows1250(text, out.data()));
    return out;
}

std::size_t UnicodeToWindows1250(std::u16string_view text, char* out)
{
    char* p = out;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const std::size_t run = NarrowAscii(text.data() + i, size - i, p);
        i += run;
        p += run;
        // The chunk that stopped the run, one character at a time.
        for (const std::size_t end = std::min(size, i + 16); i < end;) {
            const char16_t c = text[i++];
            if (c < ReverseSize) {
                *p++ = static_cast<char>(Reverse[c]);
            } else {
                if (IsHighSurrogate(c) && i < size && IsLowSurrogate(text[i]))
                    ++i;
                *p++ = '?';
            }
        }
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t UnicodeToWindows1250Field(std::u16string_view text, char* out, char Reserved, char StandIn)
{
    char* p = out;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const std::size_t run = NarrowFieldChunks(text.data() + i, size - i, p, Reserved, StandIn);
        i += run;
        p += run;
        // The chunk that stopped the run, one character at a time.
        for (const std::size_t end = std::min(size, i + 8); i < end;) {
            const char16_t c = text[i++];
            if (IsHighSurrogate(c) && i < size && IsLowSurrogate(text[i]))
                ++i;
            *p++ = FieldByte(c, Reserved, StandIn);
        }
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t Windows1250ToUnicode(std::string_view bytes, char16_t* out)
{
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        i += WidenAscii(bytes.data() + i, size - i, out + i);
        for (const std::size_t end = std::min(size, i + 16); i < end; ++i)
            out[i] = ByteToChar[static_cast<unsigned char>(bytes[i])];
    }
    return size;
}

#ifdef _WIN32

namespace {

// The active ANSI code page, read once per process as the program had it.
UINT ActiveCodePage()
{
    static const UINT page = GetACP();
    return page;
}

// Bytes one character can take in the active code page: enough room up front, so that a password's
// bytes are never moved by a reallocation that leaves a copy behind.
std::size_t MaxBytesPerCharacter()
{
    static const std::size_t size = [] {
        CPINFO info{};
        return GetCPInfo(ActiveCodePage(), &info) ? static_cast<std::size_t>(info.MaxCharSize) : 4;
    }();
    return size;
}

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

int CheckedLength(std::size_t size)
{
    if (size > INT_MAX)
        throw std::length_error("ANSI code page conversion");
    return static_cast<int>(size);
}

// Only a fault of ours makes the system refuse a conversion; never lose the text silently.
std::size_t CheckedResult(int converted)
{
    if (converted <= 0)
        throw std::runtime_error("ANSI code page conversion failed");
    return static_cast<std::size_t>(converted);
}

// Appends the bytes of a run without surrogates. The system's default conversion gives a look-alike
// for many characters the code page lacks ("ã" as "a"); the program wants the substitute "?" for
// them, as everywhere else. UTF-8 takes no flags and has every character.
void AppendRun(std::u16string_view run, std::string& out)
{
    if (run.empty())
        return;
    const UINT page = ActiveCodePage();
    const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const auto* wide = reinterpret_cast<const wchar_t*>(run.data());
    const int length = CheckedLength(run.size());
    const std::size_t size =
        CheckedResult(WideCharToMultiByte(page, flags, wide, length, nullptr, 0, nullptr, nullptr));
    const std::size_t start = out.size();
    out.resize(start + size);
    CheckedResult(
        WideCharToMultiByte(page, flags, wide, length, out.data() + start, static_cast<int>(size), nullptr, nullptr));
}

} // namespace

std::string UnicodeToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * MaxBytesPerCharacter());
    if (ActiveCodePage() == CP_UTF8) {
        AppendRun(text, out);
        return out;
    }
    // No single-byte or double-byte code page has the characters beyond the 16-bit range. The system
    // would give a "?" for each half of a surrogate pair; the pair is one character, so one "?", as
    // our own table gives.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsSurrogate(text[i])) {
            ++i;
            continue;
        }
        AppendRun(text.substr(start, i - start), out);
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        ++i;
        out.push_back('?');
        start = i;
    }
    AppendRun(text.substr(start), out);
    return out;
}

std::size_t AnsiToUnicode(std::string_view bytes, char16_t* out)
{
    if (bytes.empty())
        return 0;
    const int length = CheckedLength(bytes.size());
    return CheckedResult(
        MultiByteToWideChar(ActiveCodePage(), 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out), length));
}

#else

// Elsewhere Windows-1250 stands in for it.
std::string UnicodeToAnsi(std::u16string_view text)
{
    return UnicodeToWindows1250(text);
}

std::size_t AnsiToUnicode(std::string_view bytes, char16_t* out)
{
    return Windows1250ToUnicode(bytes, out);
}

#endif

std::u16string AnsiToUnicode(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    out.resize(AnsiToUnicode(bytes, out.data()));
    return out;
}
