#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// A plaintext made piece by piece as the cipher takes it, so a large one is never held whole. Size is its
// length or more, never less (0 only for the empty text); Read(Out, Room) writes its next bytes, at least
// one and at most Room while any are left, and returns how many: 0 once it has ended.
struct TTextSource
{
    std::size_t Size = 0;
    std::function<std::size_t(std::uint8_t* Out, std::size_t Room)> Read;
};

// Told the plaintext made so far, after each piece a decryption makes: a reader can take what is complete
// while the rest is still being decrypted. The bytes stay where they are until the decryption returns.
using TPlainProgress = std::function<void(std::span<const std::uint8_t> SoFar)>;
