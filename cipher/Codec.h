#pragma once

// The text cipher the program uses: texts in the ANSI code page, AES-256 in OFB mode behind the stream
// adapter, cipher text as Base64 of nonce + cipher bytes. One thread, one operation at a time.

#include "cipher/AnsiCodePage.h"
#include "cipher/CodecError.h"
#include "cipher/SecureWipe.h"
#include "cipher/TextSource.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TCryptographicLibrary;
class TSimpleCodec;

class TCodec
{
public:
    // Configured as the program uses it: "native.StreamToBlock", "native.AES-256", "native.OFB",
    // resolved in a registry of its own.
    TCodec();
    // Burns the engine with the key and wipes the stored password.
    ~TCodec();
    TCodec(const TCodec&) = delete;
    TCodec& operator=(const TCodec&) = delete;

    // A non-empty password replaces the key at once; an empty one is stored but leaves the key in force.
    void SetPassword(const std::u16string& Value);
    // Burns the key and wipes the password: nothing is encrypted or decrypted until the next password.
    void Burn();
    // Whether a key is in force, and the password it was made from.
    bool HasKey() const;
    bool HasPassword() const { return !FPassword.empty(); }
    // Needs a key ("TSimpleCodec.Begin_EncryptMemory - Wrong mode." otherwise); every call draws a new
    // nonce. The empty text gives the empty string.
    void EncryptAnsiString(const std::u16string& Text, std::u16string& Result);
    // Needs a key; never detects a wrong one. Text is left as it was when the cipher text holds no
    // text (it decodes to 8 bytes or fewer).
    void DecryptAnsiString(std::u16string& Text, const std::u16string& Base64);
    // The same on text already in the code page, with Base64 as bytes. Bytes of a text give the cipher
    // text of the text, and back; the decrypted bytes land in a buffer that wipes itself. Layers > 1
    // encrypts the Base64 again that many times in all (decryption undoes as many) in one pass: the same
    // result as calling it that many times, without holding the layers in between.
    void EncryptAnsiBytes(std::string_view Bytes, std::string& Base64, int Layers = 1);
    // The same, the Base64 handed to Take piece by piece: it can go straight into a larger buffer.
    using TBase64Sink = std::function<void(std::string_view Base64)>;
    void EncryptAnsiBytes(std::string_view Bytes, const TBase64Sink& Take, int Layers = 1);
    // Several texts at once, text after text, as as many calls of the above would encrypt them (nonces
    // included); Take(i, piece) receives text i's Base64. Their key streams are made side by side.
    using TTextSink = std::function<void(std::size_t Text, std::string_view Base64)>;
    void EncryptAnsiTexts(std::span<const std::string_view> Texts, const TTextSink& Take, int Layers = 1);
    // The same for texts made piece by piece while they are encrypted.
    void EncryptAnsiTexts(std::span<const TTextSource> Texts, const TTextSink& Take, int Layers = 1);
    // How long the Base64 of `Bytes` bytes encrypted `Layers` times is.
    static std::size_t EncryptedSize(std::size_t Bytes, int Layers = 1);
    // `Whole` and `Progress`: see TSimpleCodec::DecryptBytes.
    void DecryptAnsiBytes(TBytes& Bytes, std::string_view Base64, int Layers = 1, bool* Whole = nullptr,
                          const TPlainProgress& Progress = {});

    // The registry the identifiers are resolved in (not owned; null resolves nothing). Changing it or
    // an identifier drops the resolution; the next operation resolves again. An identifier that is not
    // registered resolves to nothing: without a block cipher or chaining model runs fail with
    // "... - Algorithms not set."; without a stream cipher no key is made, so they fail with "... - Wrong mode.".
    void SetCryptoLibrary(TCryptographicLibrary* Value);
    void SetStreamCipherId(const std::string& Value);
    void SetBlockCipherId(const std::string& Value);
    void SetChainModeId(const std::string& Value);
    const std::string& StreamCipherId() const { return FStreamCipherId; }
    const std::string& BlockCipherId() const { return FBlockCipherId; }
    const std::string& ChainModeId() const { return FChainId; }

private:
    void ResolveIfNeeded();
    void DropResolution();

    std::u16string FPassword;
    std::unique_ptr<TSimpleCodec> FCodecObj;
    std::unique_ptr<TCryptographicLibrary> FOwnLib;
    TCryptographicLibrary* FLib;
    std::string FStreamCipherId;
    std::string FBlockCipherId;
    std::string FChainId;
    bool FIntfCached = false;
    TEncoding FEncoding = AnsiEncoding;
};
