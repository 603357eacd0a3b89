#include "cipher/AnsiCodePage.h"

std::string UnicodeToAnsi(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::u16string AnsiToUnicode(std::string_view bytes)
{
    std::u16string out;
    for (char b : bytes)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}
