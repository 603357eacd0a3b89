// DecryptAnsiString on any text under a fixed key. It never fails: a cipher text of up to 8 bytes leaves
// the text as it was, a longer one gives one character per cipher byte after the nonce, and whatever it
// gives encrypts and decrypts back unchanged. The same text encrypted comes back as the code page holds it.
#include "fuzz/FuzzSupport.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/Base64.h"
#include "cipher/Codec.h"

namespace {
TCodec& KeyedCodec()
{
    struct TKeyed
    {
        TKeyed() { Codec.SetPassword(u"jelszó"); }
        TCodec Codec;
    };
    static TKeyed keyed;
    return keyed.Codec;
}
} // namespace

namespace {
// Any text, lone surrogates included, encrypts; decrypting gives it back with what the code page cannot
// hold replaced.
void CheckEncrypted(TCodec& codec, const std::u16string& text, const std::string& ansi)
{
    std::u16string cipher;
    codec.EncryptAnsiString(text, cipher);
    FUZZ_CHECK(cipher.size() == (ansi.empty() ? 0 : (8 + ansi.size() + 2) / 3 * 4));
    const std::u16string before = u"előző";
    std::u16string back = before;
    codec.DecryptAnsiString(back, cipher);
    FUZZ_CHECK(back == (ansi.empty() ? before : AnsiToUnicode(ansi)));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TCodec& codec = KeyedCodec();
    const std::u16string base64 = Fuzz::Text(data, size);
    const std::string ansi = UnicodeToAnsi(base64);
    FUZZ_CHECK(ansi.size() <= base64.size());
    CheckEncrypted(codec, base64, ansi);
    const std::size_t cipherBytes = DecodeBase64(ansi).size();

    const std::u16string before = u"korábbi szöveg";
    std::u16string text = before;
    codec.DecryptAnsiString(text, base64);
    if (cipherBytes <= 8) {
        FUZZ_CHECK(text == before);
        return 0;
    }
    FUZZ_CHECK(text.size() == cipherBytes - 8);

    std::u16string again, back;
    codec.EncryptAnsiString(text, again);
    FUZZ_CHECK(again.size() == (cipherBytes + 2) / 3 * 4);
    codec.DecryptAnsiString(back, again);
    FUZZ_CHECK(back == text);
    return 0;
}
