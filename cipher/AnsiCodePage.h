#pragma once

#include <string>
#include <string_view>

// The ANSI code page stand-in: on Windows the active code page, elsewhere Windows-1250 (the ANSI code
// page of Hungarian Windows). Unmappable characters become '?'; a surrogate pair is one character,
// so one '?'.
std::string UnicodeToAnsi(std::u16string_view text);
// Never fails: every byte maps to a character (the five undefined bytes of Windows-1250 to the C1
// control of the same value), so the bytes always convert back.
std::u16string AnsiToUnicode(std::string_view bytes);
// The same into `out`, which has room for bytes.size() code units (no code page gives more than one per
// byte); returns how many it wrote.
std::size_t AnsiToUnicode(std::string_view bytes, char16_t* out);

// Windows-1250 from our own table, on every system: the stand-in above off Windows, and on Windows what
// the system's conversion is checked against. The table's side of the conversions above.
std::string UnicodeToWindows1250(std::u16string_view text);
// The same into `out`, which has room for text.size() bytes (never more bytes than code units); returns
// how many it wrote.
std::size_t UnicodeToWindows1250(std::u16string_view text, char* out);
// The same for a field of a line-based record format whose fields end at the byte `Reserved` (one from
// 0x80 on): CR and LF become blanks and a character whose byte is `Reserved` becomes `StandIn`, in the same
// pass.
std::size_t UnicodeToWindows1250Field(std::u16string_view text, char* out, char Reserved, char StandIn);
std::size_t Windows1250ToUnicode(std::string_view bytes, char16_t* out);

// A text encoding as the cipher takes it: text to bytes and back.
struct TEncoding
{
    std::string (*GetBytes)(std::u16string_view Text);
    std::u16string (*GetString)(std::string_view Bytes);
};

inline constexpr TEncoding AnsiEncoding{&UnicodeToAnsi, &AnsiToUnicode};
