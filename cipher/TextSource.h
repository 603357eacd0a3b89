#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

// A plaintext made piece by piece as the cipher takes it, so a large one is never held whole. Size is its
// length or more, never less (0 only for the empty text); Read(Out, Room) writes its next bytes, at least
// one and at most Room while any are left, and returns how many: 0 once it has ended.
struct TTextSource
{
    std::size_t Size = 0;
    std::function<std::size_t(std::uint8_t* Out, std::size_t Room)> Read;
};

// A text already held whole, handed out in pieces. `Owner` is kept for as long as the source lives (the
// holder of the bytes, when nobody else keeps them).
inline TTextSource PiecesOf(std::string_view Bytes, std::shared_ptr<const void> Owner = nullptr)
{
    return {Bytes.size(), [Bytes, Owner, read = std::size_t{0}](std::uint8_t* Out, std::size_t Room) mutable {
                const std::size_t count = std::min(Room, Bytes.size() - read);
                std::copy_n(Bytes.data() + read, count, reinterpret_cast<char*>(Out));
                read += count;
                return count;
            }};
}

// Told the plaintext made and not yet released, after each piece a decryption makes: a reader can take what
// is complete while the rest is still being decrypted. It returns how many bytes from the start it is through
// with; the decryption wipes those, and the next call's span starts after them. What is never released is
// the decryption's Plaintext at the end.
using TPlainProgress = std::function<std::size_t(std::span<const std::uint8_t> Unreleased)>;
