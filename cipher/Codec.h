#pragma once

#include <stdexcept>
#include <string>

// Raised by the cipher components; what() is the message text exactly, e.g.
// "TSimpleCodec.Begin_EncryptMemory - Wrong mode."
class ECodecError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text cipher the program uses: AES-256 in OFB mode behind a stream-to-block adapter,
// texts in the ANSI code page, cipher text as Base64 of nonce + cipher bytes.
class TCodec
{
public:
    TCodec();
    ~TCodec();
    TCodec(const TCodec&) = delete;
    TCodec& operator=(const TCodec&) = delete;

    void SetPassword(const std::u16string& Value);
    void EncryptAnsiString(const std::u16string& Text, std::u16string& Result);
    void DecryptAnsiString(std::u16string& Text, const std::u16string& Base64);

private:
    std::u16string FPassword;
};
