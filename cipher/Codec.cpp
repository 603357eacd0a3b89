/*
 * Wraps a TSimpleCodec engine whose algorithms are named by identifiers, looked up lazily in a
 * registry, and whose key is made from a stored password. The setters only mark the lookup stale.
 * Every encrypt or decrypt call first runs ResolveIfNeeded, which installs the stream cipher,
 * block cipher and chaining model again and, with a non-empty password and a non-asymmetric stream
 * cipher, makes the key again. The default registry is owned by the codec; one passed to
 * SetCryptoLibrary is only pointed to.
 */
#include "cipher/Codec.h"

#include "cipher/CryptographicLibrary.h"
#include "cipher/SimpleCodec.h"

#include <vector>

// FLib is set from FOwnLib.get(), which works because FOwnLib is declared, and so built, before
// FLib.
TCodec::TCodec()
    : FCodecObj(std::make_unique<TSimpleCodec>()), FOwnLib(std::make_unique<TCryptographicLibrary>()),
      FLib(FOwnLib.get()), FStreamCipherId("native.StreamToBlock"), FBlockCipherId("native.AES-256"),
      FChainId("native.OFB")
{
}

TCodec::~TCodec()
{
    FCodecObj->Burn(true);
    SecureWipe(FPassword);
}

void TCodec::Burn()
{
    FCodecObj->Burn(true);
    SecureWipe(FPassword);
}

bool TCodec::HasKey() const
{
    return FCodecObj->Mode() != TCodecMode::cmUnitialized;
}

void TCodec::DropResolution()
{
    // The engine keeps its old algorithms and key until the next operation resolves again.
    FIntfCached = false;
}

void TCodec::SetCryptoLibrary(TCryptographicLibrary* Value)
{
    FLib = Value;
    DropResolution();
}

void TCodec::SetStreamCipherId(const std::string& Value)
{
    FStreamCipherId = Value;
    DropResolution();
}

void TCodec::SetBlockCipherId(const std::string& Value)
{
    FBlockCipherId = Value;
    DropResolution();
}

void TCodec::SetChainModeId(const std::string& Value)
{
    FChainId = Value;
    DropResolution();
}

// Clearing the engine's algorithms frees any key; a stored password then makes the key again.
void TCodec::ResolveIfNeeded()
{
    if (FIntfCached)
        return;
    TSimpleCodec& engine = *FCodecObj;
    // Cleared first, so a null registry or an unregistered identifier leaves nothing from the
    // previous resolution in place.
    engine.SetStreamCipher(nullptr);
    engine.SetBlockCipher(nullptr);
    engine.SetChainMode(nullptr);
    if (FLib) {
        engine.SetStreamCipher(FLib->StreamCipherIntfc(FStreamCipherId));
        engine.SetBlockCipher(FLib->BlockCipherIntfc(FBlockCipherId));
        engine.SetChainMode(FLib->BlockChainingModelIntfc(FChainId));
    }
    FIntfCached = true;
    if (!FPassword.empty() && engine.StreamCipher() && !(engine.StreamCipher()->Features() & afAsymetric))
        engine.Init(FPassword, FEncoding);
}

void TCodec::SetPassword(const std::u16string& Value)
{
    // The old password is wiped before the new one replaces it, so its characters do not linger in
    // freed memory.
    SecureWipe(FPassword);
    FPassword = Value;
    // Unresolved, ResolveIfNeeded installs the algorithms and makes the key from the new password
    // in one step; otherwise the cipher already installed is keyed again directly.
    if (!FIntfCached) {
        ResolveIfNeeded();
        return;
    }
    const IStreamCipher* cipher = FCodecObj->StreamCipher();
    if (!FPassword.empty() && cipher && !(cipher->Features() & afAsymetric))
        FCodecObj->Init(FPassword, FEncoding);
}

void TCodec::EncryptAnsiString(const std::u16string& Text, std::u16string& Result)
{
    ResolveIfNeeded();
    FCodecObj->EncryptString(Text, Result, FEncoding);
}

void TCodec::DecryptAnsiString(std::u16string& Text, const std::u16string& Base64)
{
    ResolveIfNeeded();
    FCodecObj->DecryptString(Text, Base64, FEncoding);
}

void TCodec::EncryptAnsiBytes(std::string_view Bytes, std::string& Base64, int Layers)
{
    ResolveIfNeeded();
    FCodecObj->EncryptBytes({reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()}, Base64, Layers);
}

void TCodec::EncryptAnsiBytes(std::string_view Bytes, const TBase64Sink& Take, int Layers)
{
    ResolveIfNeeded();
    FCodecObj->EncryptBytes({reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()}, Take, Layers);
}

void TCodec::EncryptAnsiTexts(std::span<const std::string_view> Texts, const TTextSink& Take, int Layers)
{
    ResolveIfNeeded();
    // The spans point into the caller's strings without copying, so those strings must stay alive
    // for the whole call.
    std::vector<std::span<const std::uint8_t>> texts;
    for (std::string_view text : Texts)
        texts.emplace_back(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    FCodecObj->EncryptTexts(texts, Take, Layers);
}

void TCodec::EncryptAnsiTexts(std::span<const TTextSource> Texts, const TTextSink& Take, int Layers)
{
    ResolveIfNeeded();
    FCodecObj->EncryptTexts(Texts, Take, Layers);
}

std::size_t TCodec::EncryptedSize(std::size_t Bytes, int Layers)
{
    // Static: the size depends only on the byte count and layers, so it needs no key or
    // resolution.
    return TSimpleCodec::LayeredBase64Size(Bytes, Layers);
}

void TCodec::DecryptAnsiBytes(TBytes& Bytes, std::string_view Base64, int Layers, bool* Whole,
                              const TPlainProgress& Progress)
{
    ResolveIfNeeded();
    FCodecObj->DecryptBytes(Bytes, Base64, Layers, Whole, Progress);
}
