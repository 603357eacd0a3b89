#pragma once

// The plain texts and passwords behind tests/data/cipher_fixture.txt, one line each.

#include <string>
#include <vector>

namespace CipherTest {

struct FixtureCase
{
    std::u16string password;
    std::u16string text;
};

inline std::vector<FixtureCase> FixtureCases()
{
    std::u16string records;
    for (int i = 0; i < 60; ++i)
        records += u"Tündérkert " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                   u"»https://példa.hu»felhasználó»jelszó»e-mail@példa.hu»megjegyzés«»";
    return {
        // 22 code units: the key comes from SHA-1 of the Windows-1250 bytes.
        {u"Árvíztűrő tükörfúrógép", u"Árvíztűrő tükörfúrógép – ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP „€” 1234"},
        // 16 code units: the key is the password's UTF-16LE bytes. A text of several 1024-byte pieces.
        {u"Jelszó16karakter", records},
    };
}

} // namespace CipherTest
