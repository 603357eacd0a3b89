#include "cipher/Codec.h"

#include "cipher/SecureWipe.h"

TCodec::TCodec() = default;

TCodec::~TCodec()
{
    SecureWipe(FPassword);
}

void TCodec::SetPassword(const std::u16string& Value)
{
    FPassword = Value;
}

void TCodec::EncryptAnsiString(const std::u16string&, std::u16string& Result)
{
    Result.clear();
}

void TCodec::DecryptAnsiString(std::u16string&, const std::u16string&)
{
}
