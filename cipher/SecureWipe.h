#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Overwrites secret material with zero bytes in a way the optimiser may not drop.
void SecureWipe(void* data, std::size_t size);

template <typename CharT> void SecureWipe(std::basic_string<CharT>& text)
{
    SecureWipe(text.data(), text.size() * sizeof(CharT));
    text.clear();
}

template <typename T, typename Alloc> void SecureWipe(std::vector<T, Alloc>& bytes)
{
    SecureWipe(bytes.data(), bytes.size() * sizeof(T));
    bytes.clear();
}

// An allocator that wipes every block it gives back, so a buffer of secrets leaves nothing behind
// when it grows, shrinks or dies, also when an exception unwinds it.
template <typename T> struct TWipingAllocator
{
    using value_type = T;

    TWipingAllocator() = default;
    template <typename U> TWipingAllocator(const TWipingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept
    {
        SecureWipe(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const TWipingAllocator<U>&) const noexcept { return true; }
};

// The byte buffer of the cipher (its "memory stream"): wiped whenever its memory is released.
using TBytes = std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>>;
