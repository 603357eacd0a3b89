#pragma once

// Base64 with the standard alphabet and "=" padding, no line breaks; the decoder is lenient.

#include "cipher/SecureWipe.h"

#include <span>
#include <string>
#include <string_view>

std::string EncodeBase64(std::span<const std::uint8_t> Data);
// The same, appended to Out: a caller encoding piece by piece writes straight into its result.
void AppendBase64(std::span<const std::uint8_t> Data, std::string& Out);
// The same into Out, which has room for the (Data.size() + 2) / 3 * 4 characters it returns.
std::size_t EncodeBase64To(std::span<const std::uint8_t> Data, char* Out);
// The same without the processor's vector instructions. AppendBase64 uses SSSE3 shuffles where the
// processor has them, and this encoder for the last bytes and everywhere else.
void AppendBase64Portable(std::span<const std::uint8_t> Data, std::string& Out);

// The processor identification's leaf 1: its ECX and EDX list the instruction sets the processor has.
struct TCpuidLeaf1
{
    std::uint32_t Ecx = 0;
    std::uint32_t Edx = 0;
};
// True when leaf 1 lists SSSE3, which the sixteen-character steps of the encoder and the decoder need.
bool ListsSsse3(const TCpuidLeaf1& Leaf);
// Whether those steps run on this processor: chosen once, from its own leaf 1; false off x86.
bool Base64UsesSsse3();

// Never fails. A trailing partial group is ignored; "=" ends its group; a character outside the
// alphabet counts as 255 and spoils the bytes of its group only.
TBytes DecodeBase64(std::string_view Text);
// The same, appended to Out: a caller decoding piece by piece reuses one buffer.
void AppendDecodedBase64(std::string_view Text, TBytes& Out);

// Follows a Base64 text fed in whole groups of four, in turn: false once "=" stands anywhere but as the
// last one or two characters of the last group ("xx==", "xxx="). `Ended` records a padded group seen.
bool Base64GroupsWhole(std::string_view Groups, bool& Ended);

// A Base64 text arriving piece by piece: appends Data to Pending, decodes Pending's whole groups into Out
// (emptied first) and keeps the rest, at most three characters. Whole turns false once a group is not
// whole (see Base64GroupsWhole; Padded is its Ended) or holds a character outside the alphabet and "=";
// such a character is still decoded leniently, as DecodeBase64 does.
void DecodePendingBase64(std::string& Pending, std::string_view Data, TBytes& Out, bool& Padded, bool& Whole);

// The same, decoding where the pieces lie: only a group split between two pieces is copied.
class TBase64PieceDecoder
{
public:
    // Decodes the whole groups of what was carried over and Data onto Out, which has room for
    // Room(Data.size()) bytes, and carries over the rest; returns the bytes written. Whole as above.
    std::size_t Decode(std::string_view Data, std::uint8_t* Out, bool& Whole);
    static constexpr std::size_t Room(std::size_t Characters) { return (Characters + 3) / 4 * 3; }
    // Characters of a group cut short: none when the text has ended whole.
    bool Carries() const { return FCarried > 0; }

private:
    char FCarry[4] = {};
    std::size_t FCarried = 0;
    bool FPadded = false;
};
