/*
 * Builds the fuzz input's text; the UTF-16 branch pairs bytes low byte first, so bytes 0x41 0x00
 * give 'A'.
 */
#include "fuzz/FuzzSupport.h"

#include "cipher/AnsiCodePage.h"

std::u16string Fuzz::Text(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    if (data[0] % 2 == 0)
        return AnsiToUnicode(Chars(data + 1, size - 1));
    std::u16string text;
    text.reserve((size - 1) / 2);
    // An unpaired last byte is dropped: size 4 gives one unit, from bytes 1 and 2.
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    return text;
}
