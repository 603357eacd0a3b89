#pragma once

// What the fuzz programs share: the libFuzzer entry points and a check that stops on a broken promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// A failed check aborts: libFuzzer keeps the input as a crash, the replay test fails.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace Fuzz {
inline std::string_view Chars(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input as text: with an even first byte each further byte is one ANSI code page character, as a file
// holds them; with an odd one every two bytes are one UTF-16 code unit, lone surrogates included, as a
// text in memory may hold them.
std::u16string Text(const std::uint8_t* data, std::size_t size);
} // namespace Fuzz
