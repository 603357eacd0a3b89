#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Overwrites secret material with zero bytes in a way the optimiser may not drop.
void SecureWipe(void* data, std::size_t size);

template <typename CharT>
void SecureWipe(std::basic_string<CharT>& text)
{
    SecureWipe(text.data(), text.size() * sizeof(CharT));
    text.clear();
}

template <typename T>
void SecureWipe(std::vector<T>& bytes)
{
    SecureWipe(bytes.data(), bytes.size() * sizeof(T));
    bytes.clear();
}
