#include "cipher/Base64.h"

#include <algorithm>
#include <array>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> DecodeTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(255);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}();

// Character j of a group, already shifted to its place in the 24 bits; anything outside the alphabet
// (also "=") sets bit 24, which sends the group to the lenient decoding.
using TShiftedTable = std::array<std::uint32_t, 256>;
constexpr std::array<TShiftedTable, 4> ShiftedTables = [] {
    std::array<TShiftedTable, 4> tables{};
    for (int j = 0; j < 4; ++j)
        for (int c = 0; c < 256; ++c)
            tables[j][c] = DecodeTable[c] < 64 ? std::uint32_t{DecodeTable[c]} << (18 - 6 * j) : 1u << 24;
    return tables;
}();

// A group with "=" or a foreign character: the bytes it completes, the foreign character counted as 255.
int DecodeGroupLeniently(const char* group, std::uint8_t* bytes)
{
    bytes[0] = bytes[1] = bytes[2] = 0;
    int completed = 0;
    for (int j = 0; j < 4; ++j) {
        if (group[j] == '=')
            break;
        const unsigned v = DecodeTable[static_cast<unsigned char>(group[j])];
        // Character j holds the low bits of byte j - 1 and the high bits of byte j.
        if (j > 0) {
            bytes[j - 1] = static_cast<std::uint8_t>(bytes[j - 1] + (v >> (6 - 2 * j)));
            completed = j;
        }
        if (j < 3)
            bytes[j] = static_cast<std::uint8_t>(bytes[j] + (v << (2 + 2 * j)));
    }
    return completed;
}

// Whether a group holds only what an encoder writes: the alphabet and "=" (where "=" may stand is
// Base64GroupsWhole's to judge).
bool AlphabetOrPadding(const char* group)
{
    for (int j = 0; j < 4; ++j)
        if (DecodeTable[static_cast<unsigned char>(group[j])] > 63 && group[j] != '=')
            return false;
    return true;
}

// Two Base64 characters for each 12-bit value: half the lookups of one table of 64.
constexpr auto CharacterPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t v = 0; v < pairs.size(); ++v)
        pairs[v] = {Alphabet[v >> 6], Alphabet[v & 63]};
    return pairs;
}();

void EncodeGroup(std::uint32_t group, char* out)
{
    std::memcpy(out, CharacterPairs[group >> 12].data(), 2);
    std::memcpy(out + 2, CharacterPairs[group & 4095].data(), 2);
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)

#define TV_SSSE3 __attribute__((target("ssse3")))

// Twelve bytes to sixteen characters per step, with SSSE3 byte shuffles: each three bytes are spread over
// a 32-bit lane, the four 6-bit values moved to bytes of their own by two multiplies, and each value
// turned into its character by one table shuffle that adds the offset of its range of the alphabet.
// Reads sixteen bytes for every twelve it encodes, so it stops with fewer than sixteen left; returns the
// bytes encoded.
TV_SSSE3 std::size_t EncodeVectorSteps(const std::uint8_t* In, std::size_t Size, char* Out)
{
    // Lane i gets bytes b1 b0 b2 b1 of its group: as a little-endian word, b0 b1 b2 in its upper bits.
    const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // Offsets by range: 0-25 "A", 26-51 "a", 52-61 "0", 62 "+", 63 "/".
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    std::size_t done = 0;
    for (; Size - done >= 16; done += 12, Out += 16) {
        const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(In + done)), spread);
        // Values 0 and 2 of each group shifted down into bytes 0 and 2, values 1 and 3 up into bytes 1 and 3.
        const __m128i high =
            _mm_mulhi_epu16(_mm_and_si128(bytes, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i low =
            _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i values = _mm_or_si128(high, low);
        // 52-63 give 1-12, 0-25 give 13, 26-51 give 0: the offset's place in the table.
        __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
        range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), values), _mm_set1_epi8(13)));
        const __m128i text = _mm_add_epi8(values, _mm_shuffle_epi8(offsets, range));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), text);
    }
    return done;
}

// Sixteen characters to twelve bytes per step. Each character is classified by two table shuffles, one on
// its low and one on its high four bits: a byte outside the alphabet (also "=" and everything from 0x80 on)
// has a class bit in both. A third shuffle, on the high four bits ("/" apart), gives the offset of the
// character's range of the alphabet. Then two multiply-adds put each group's four 6-bit values side by side
// and one shuffle puts its three bytes in order. Stops before sixteen characters that are not all of the
// alphabet, for the group-by-group decoding; returns the groups decoded.
TV_SSSE3 std::size_t DecodeVectorSteps(const char* In, std::size_t Groups, std::uint8_t* Out)
{
    // Classes by low four bits and by high four bits; a character is of the alphabet when they share none.
    const __m128i byLow =
        _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i byHigh =
        _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // Offsets by high four bits: "+" (2), digits (3), "A"-"O" (4), "P"-"Z" (5), "a"-"o" (6), "p"-"z" (7);
    // "/" takes the place before "+" (1).
    const __m128i offsets =
        _mm_setr_epi8(0, 63 - '/', 62 - '+', 52 - '0', -'A', -'A', 26 - 'a', 26 - 'a', 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i mask = _mm_set1_epi8(0x2F);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t done = 0;
    for (; Groups - done >= 4; done += 4, In += 16, Out += 12) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
        // Bits 4-7 of each byte (bit 5 of the next one rides along; the shuffles look at bits 0-3 and 7 only).
        const __m128i high = _mm_and_si128(_mm_srli_epi32(c, 4), mask);
        const __m128i classes =
            _mm_and_si128(_mm_shuffle_epi8(byLow, _mm_and_si128(c, mask)), _mm_shuffle_epi8(byHigh, high));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(classes, _mm_setzero_si128())) != 0xFFFF)
            break;
        const __m128i slash = _mm_cmpeq_epi8(c, mask);
        const __m128i values = _mm_add_epi8(c, _mm_shuffle_epi8(offsets, _mm_add_epi8(high, slash)));
        // Pairs of values to 12 bits, pairs of those to the group's 24 bits, first character highest.
        const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
        const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        const __m128i bytes = _mm_shuffle_epi8(groups, order);
        // Twelve bytes, not sixteen: the output ends with the last group.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), bytes);
        const auto tail = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 8)));
        std::memcpy(Out + 8, &tail, 4);
    }
    return done;
}

bool ProcessorHasSsse3()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && ListsSsse3({ecx, edx});
}

std::size_t EncodeFast(const std::uint8_t* In, std::size_t Size, char* Out)
{
    return Base64UsesSsse3() ? EncodeVectorSteps(In, Size, Out) : 0;
}

std::size_t DecodeFast(const char* In, std::size_t Groups, std::uint8_t* Out)
{
    return Base64UsesSsse3() ? DecodeVectorSteps(In, Groups, Out) : 0;
}

#else

bool ProcessorHasSsse3()
{
    return false;
}

std::size_t EncodeFast(const std::uint8_t*, std::size_t, char*)
{
    return 0;
}

std::size_t DecodeFast(const char*, std::size_t, std::uint8_t*)
{
    return 0;
}

#endif

// The group-by-group encoder, written from p on.
void EncodeGroups(const std::uint8_t* in, std::size_t left, char* p)
{
    for (; left >= 3; left -= 3, in += 3, p += 4)
        EncodeGroup(std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2], p);
    if (left > 0) {
        EncodeGroup(std::uint32_t{in[0]} << 16 | (left > 1 ? std::uint32_t{in[1]} << 8 : 0u), p);
        p[3] = '=';
        if (left == 1)
            p[2] = '=';
    }
}

// Decodes `Groups` whole groups from In onto Out, which has room for them: runs of the alphabet sixteen
// characters at a time where the processor can, everything else group by group. Returns the end of what it
// wrote. `Other` turns true when a group holds anything but the alphabet ("=" or a foreign character), and
// `AlphabetOnly` false when a character is neither of the alphabet nor "=": the lenient decoding still counts
// it, as 255.
std::uint8_t* DecodeGroups(const char* In, std::size_t Groups, std::uint8_t* Out, bool& Other, bool& AlphabetOnly)
{
    std::uint8_t* p = Out;
    for (std::size_t g = 0; g < Groups;) {
        const std::size_t run = DecodeFast(In, Groups - g, p);
        g += run, In += 4 * run, p += 3 * run;
        // The groups that stopped the run, one at a time.
        for (const std::size_t end = std::min(Groups, g + 4); g < end; ++g, In += 4) {
            const std::uint32_t group = ShiftedTables[0][static_cast<unsigned char>(In[0])] |
                                        ShiftedTables[1][static_cast<unsigned char>(In[1])] |
                                        ShiftedTables[2][static_cast<unsigned char>(In[2])] |
                                        ShiftedTables[3][static_cast<unsigned char>(In[3])];
            if (group < (1u << 24)) {
                p[0] = static_cast<std::uint8_t>(group >> 16);
                p[1] = static_cast<std::uint8_t>(group >> 8);
                p[2] = static_cast<std::uint8_t>(group);
                p += 3;
            } else {
                p += DecodeGroupLeniently(In, p);
                Other = true;
                AlphabetOnly = AlphabetOrPadding(In) && AlphabetOnly;
            }
        }
    }
    return p;
}

// Decodes the whole groups of Text onto Out; false when a character is neither of the alphabet nor "=".
bool AppendDecodedGroups(std::string_view Text, TBytes& Out)
{
    const std::size_t groups = Text.size() / 4;
    const std::size_t start = Out.size();
    Out.resize(start + 3 * groups);
    bool other = false, alphabetOnly = true;
    const std::uint8_t* end = DecodeGroups(Text.data(), groups, Out.data() + start, other, alphabetOnly);
    Out.resize(static_cast<std::size_t>(end - Out.data()));
    return alphabetOnly;
}

// Decodes whole groups and judges them as DecodePendingBase64 does. Text without "=" needs no search for it.
std::uint8_t* DecodeJudgedGroups(std::string_view Text, std::uint8_t* Out, bool& Padded, bool& Whole)
{
    bool other = false, alphabetOnly = true;
    std::uint8_t* const end = DecodeGroups(Text.data(), Text.size() / 4, Out, other, alphabetOnly);
    const bool groupsWhole = other ? Base64GroupsWhole(Text, Padded) : !Padded || Text.empty();
    Whole = groupsWhole && alphabetOnly && Whole;
    return end;
}
} // namespace

bool ListsSsse3(const TCpuidLeaf1& Leaf)
{
    return (Leaf.Ecx & (1u << 9)) != 0; // ECX bit 9, as the processor makers document it
}

bool Base64UsesSsse3()
{
    static const bool uses = ProcessorHasSsse3();
    return uses;
}

// Written into a string of the final size: no growth, no copies left behind.
std::string EncodeBase64(std::span<const std::uint8_t> Data)
{
    std::string out;
    AppendBase64(Data, out);
    return out;
}

void AppendBase64(std::span<const std::uint8_t> Data, std::string& Out)
{
    const std::size_t start = Out.size();
    Out.resize(start + (Data.size() + 2) / 3 * 4);
    EncodeBase64To(Data, Out.data() + start);
}

std::size_t EncodeBase64To(std::span<const std::uint8_t> Data, char* Out)
{
    const std::size_t done = EncodeFast(Data.data(), Data.size(), Out);
    EncodeGroups(Data.data() + done, Data.size() - done, Out + done / 3 * 4);
    return (Data.size() + 2) / 3 * 4;
}

void AppendBase64Portable(std::span<const std::uint8_t> Data, std::string& Out)
{
    const std::size_t start = Out.size();
    Out.resize(start + (Data.size() + 2) / 3 * 4);
    EncodeGroups(Data.data(), Data.size(), Out.data() + start);
}

TBytes DecodeBase64(std::string_view Text)
{
    TBytes out;
    AppendDecodedBase64(Text, out);
    return out;
}

void AppendDecodedBase64(std::string_view Text, TBytes& Out)
{
    AppendDecodedGroups(Text, Out);
}

bool Base64GroupsWhole(std::string_view Groups, bool& Ended)
{
    std::size_t pad = Groups.find('=');
    if (pad == std::string_view::npos)
        return !Ended || Groups.empty();
    if (Ended)
        return false;
    const std::size_t group = pad / 4 * 4;
    pad -= group;
    if (pad < 2 || Groups[group + 3] != '=' || group + 4 != Groups.size())
        return false;
    Ended = true;
    return true;
}

void DecodePendingBase64(std::string& Pending, std::string_view Data, TBytes& Out, bool& Padded, bool& Whole)
{
    Pending += Data;
    const std::size_t groups = Pending.size() / 4 * 4;
    Out.resize(groups / 4 * 3);
    Out.resize(static_cast<std::size_t>(
        DecodeJudgedGroups(std::string_view(Pending).substr(0, groups), Out.data(), Padded, Whole) - Out.data()));
    Pending.erase(0, groups);
}

std::size_t TBase64PieceDecoder::Decode(std::string_view Data, std::uint8_t* Out, bool& Whole)
{
    std::uint8_t* p = Out;
    if (FCarried > 0) {
        const std::size_t take = std::min(4 - FCarried, Data.size());
        std::copy_n(Data.begin(), take, FCarry + FCarried);
        FCarried += take;
        Data.remove_prefix(take);
        if (FCarried < 4)
            return 0;
        p = DecodeJudgedGroups(std::string_view(FCarry, 4), p, FPadded, Whole);
        FCarried = 0;
    }
    const std::size_t groups = Data.size() / 4 * 4;
    p = DecodeJudgedGroups(Data.substr(0, groups), p, FPadded, Whole);
    FCarried = Data.size() - groups;
    std::copy_n(Data.begin() + static_cast<std::ptrdiff_t>(groups), FCarried, FCarry);
    return static_cast<std::size_t>(p - Out);
}
