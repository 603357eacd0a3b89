#pragma once

#include <string>
#include <string_view>

// The ANSI code page stand-in: on Windows the active code page, elsewhere Windows-1250.
// Unmappable characters become '?'; a surrogate pair is one character, so one '?'.
std::string UnicodeToAnsi(std::u16string_view text);
// Never fails: every byte maps to a character, so the bytes always convert back.
std::u16string AnsiToUnicode(std::string_view bytes);
