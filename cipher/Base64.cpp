#include "cipher/Base64.h"

#include <array>
#include <cstring>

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

} // namespace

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
    const std::uint8_t* in = Data.data();
    char* p = Out.data() + start;
    std::size_t left = Data.size();
    for (; left >= 3; left -= 3, in += 3, p += 4)
        EncodeGroup(std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2], p);
    if (left > 0) {
        EncodeGroup(std::uint32_t{in[0]} << 16 | (left > 1 ? std::uint32_t{in[1]} << 8 : 0u), p);
        p[3] = '=';
        if (left == 1)
            p[2] = '=';
    }
}

TBytes DecodeBase64(std::string_view Text)
{
    TBytes out;
    AppendDecodedBase64(Text, out);
    return out;
}

void AppendDecodedBase64(std::string_view Text, TBytes& Out)
{
    const std::size_t groups = Text.size() / 4;
    const std::size_t start = Out.size();
    Out.resize(start + 3 * groups);
    std::uint8_t* p = Out.data() + start;
    const char* in = Text.data();
    for (std::size_t g = 0; g < groups; ++g, in += 4) {
        const std::uint32_t group =
            ShiftedTables[0][static_cast<unsigned char>(in[0])] | ShiftedTables[1][static_cast<unsigned char>(in[1])] |
            ShiftedTables[2][static_cast<unsigned char>(in[2])] | ShiftedTables[3][static_cast<unsigned char>(in[3])];
        if (group < (1u << 24)) {
            p[0] = static_cast<std::uint8_t>(group >> 16);
            p[1] = static_cast<std::uint8_t>(group >> 8);
            p[2] = static_cast<std::uint8_t>(group);
            p += 3;
        } else {
            p += DecodeGroupLeniently(in, p);
        }
    }
    Out.resize(static_cast<std::size_t>(p - Out.data()));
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
    const std::string_view text = std::string_view(Pending).substr(0, groups);
    Whole = Base64GroupsWhole(text, Padded) && Whole;
    Out.clear();
    AppendDecodedBase64(text, Out);
    Pending.erase(0, groups);
}
