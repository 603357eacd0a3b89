#pragma once

// The codec engine: holds the key made from a password and runs one encryption or decryption at a
// time through the stream cipher. Reports misuse by ECodecError; never detects a wrong key.

#include "cipher/Algorithms.h"
#include "cipher/AnsiCodePage.h"
#include "cipher/Sha1.h"
#include "cipher/SimpleHash.h"

#include "cipher/TextSource.h"

#include <functional>
#include <string>
#include <string_view>

class TAESKey;
struct TAESBlockFunctions;

enum class TCodecMode
{
    cmUnitialized, // no key
    cmIdle,        // key present, no run
    cmEncrypting,
    cmDecrypting,
};

class TSimpleCodec : public IBlockCipherSelector
{
public:
    TSimpleCodec();
    ~TSimpleCodec() override;
    TSimpleCodec(const TSimpleCodec&) = delete;
    TSimpleCodec& operator=(const TSimpleCodec&) = delete;

    TCodecMode Mode() const { return FMode; }

    // The algorithms (not owned). A change frees the key; during a run it raises.
    void SetStreamCipher(const IStreamCipher* Value);
    void SetBlockCipher(const IBlockCipher* Value);
    void SetChainMode(const IBlockChainingModel* Value);
    const IStreamCipher* StreamCipher() const { return FStreamCipher; }
    const IBlockCipher* GetBlockCipher() const override { return FBlockCipher; }
    const IBlockChainingModel* GetChainMode() const override { return FChainMode; }

    // Makes and installs the key for a password: a password whose UTF-16 code units fill the key seed
    // exactly is its own little-endian seed; any other goes through SHA-1 of its bytes in AEncoding.
    void Init(std::u16string_view Key, const TEncoding& AEncoding);

    // A run: Begin_, any number of feeds (pieces of any size), End_. The output buffer is appended to
    // and must live until End_ or Reset.
    void Begin_EncryptMemory(TBytes& CipherText);
    void EncryptMemory(std::span<const std::uint8_t> Plaintext);
    void End_EncryptMemory();
    void Begin_DecryptMemory(TBytes& PlainText);
    void DecryptMemory(std::span<const std::uint8_t> CipherText);
    void End_DecryptMemory();

    // One run over a text: Base64 of the cipher bytes of its bytes in AEncoding.
    void EncryptString(std::u16string_view Plaintext, std::u16string& CipherText_Base64, const TEncoding& AEncoding);
    // Leaves Plaintext as it was when the cipher bytes hold no text (8 bytes or fewer).
    void DecryptString(std::u16string& Plaintext, std::u16string_view CipherText_Base64, const TEncoding& AEncoding);
    // The same runs on a text already in its bytes: what EncryptString makes of a text, EncryptBytes makes
    // of the text's bytes (nonce aside), and DecryptBytes gives the bytes DecryptString turns into text.
    // With several layers, each layer encrypts the Base64 of the one before (and decryption undoes them
    // in turn) in one pass, piece by piece, so no layer in between is held whole. The result is that of
    // the runs one after the other: each layer draws its nonce when its first data arrives, in layer order.
    void EncryptBytes(std::span<const std::uint8_t> Plaintext, std::string& CipherText_Base64, int Layers = 1);
    // The same, the Base64 handed to Take piece by piece as it comes, so that it can go straight where it
    // is wanted.
    using TBase64Sink = std::function<void(std::string_view Base64)>;
    void EncryptBytes(std::span<const std::uint8_t> Plaintext, const TBase64Sink& Take, int Layers = 1);
    // Several texts in one call, each as EncryptBytes would, text after text; Take(i, piece) receives text
    // i's Base64. The key streams of all their layers are made side by side.
    using TTextSink = std::function<void(std::size_t Text, std::string_view Base64)>;
    void EncryptTexts(std::span<const std::span<const std::uint8_t>> Texts, const TTextSink& Take, int Layers = 1);
    // The same for texts made piece by piece while they are encrypted.
    void EncryptTexts(std::span<const TTextSource> Texts, const TTextSink& Take, int Layers = 1);
    // The length of the Base64 of `Bytes` bytes encrypted `Layers` times.
    static std::size_t LayeredBase64Size(std::size_t Bytes, int Layers);
    // `Whole`, when given, tells whether every layer's Base64 text was whole: a length that is a multiple
    // of four, nothing but the alphabet and "=", and "=" only where padding may stand. A text cut short is
    // seldom whole in every layer, and a changed character seldom leaves every layer in the alphabet. The
    // result is the lenient one either way.
    // `Progress`, when given, may be told the plaintext while it is made, and may release what it has read:
    // Plaintext then holds only the rest.
    void DecryptBytes(TBytes& Plaintext, std::string_view CipherText_Base64, int Layers = 1, bool* Whole = nullptr,
                      const TPlainProgress& Progress = {});

    void Reset();
    void Burn(bool doIncludeBurnKey);

    // Layered runs with AES in OFB make the key streams of their layers side by side (the default); off,
    // every layer runs an encryptor or decryptor of its own, one chain after the other. Same bytes.
    void SetInterleaved(bool Value) { FInterleaved = Value; }

    // Message bytes fed in the current run.
    std::uint64_t XtextCount() const { return FXtextCount; }

private:
    void BeforeAlgorithmChange();
    const IStreamCipher& ActiveStreamCipher() const;
    void MakeParameterized();
    bool AlgorithmsUsable() const;
    void BuildKeySeed(int SeedLength);
    void StartLayers(const char* Begin_Name);
    // The key and block functions for interleaved runs, when the configured algorithms are AES in OFB.
    const TAESKey* InterleavedKey(const TAESBlockFunctions*& Functions) const;
    // Starts the layers and, when the configured algorithms allow it, runs Run(engine) on the interleaved
    // engine and resets; false (and nothing run) when they do not.
    template <typename TRun> bool RunInterleaved(const char* Begin_Name, TRun Run);
    // The engines of every string and byte run: FeedAll hands the input to its argument piece by piece.
    template <typename TFeedAll> void EncryptLayers(TFeedAll FeedAll, int Layers, const TBase64Sink& Take);
    template <typename TFeedAll>
    void DecryptLayers(TFeedAll FeedAll, int Layers, std::size_t Base64Length, TBytes& Plaintext,
                       bool* Whole = nullptr);

    TCodecMode FMode = TCodecMode::cmUnitialized;
    const IStreamCipher* FStreamCipher = nullptr;
    std::unique_ptr<IStreamCipher> FParameterizedStreamCipher; // configured copy, dropped after every run
    const IBlockCipher* FBlockCipher = nullptr;
    const IBlockChainingModel* FChainMode = nullptr;
    std::unique_ptr<TSymetricKey> FKey;
    std::unique_ptr<IStreamEncryptor> FEnc;
    std::unique_ptr<IStreamDecryptor> FDec;
    TSHA1 FPasswordHasherObject;
    TSimpleHash FPasswordHasher;
    std::uint64_t FXtextCount = 0;
    TBytes FBuffer; // the key seed while a key is built
    bool FInterleaved = true;
};
