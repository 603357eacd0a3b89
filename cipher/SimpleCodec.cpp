#include "cipher/SimpleCodec.h"

#include "cipher/Aes.h"
#include "cipher/Base64.h"
#include "cipher/CodecError.h"
#include "cipher/LayeredOfb.h"
#include "cipher/Ofb.h"
#include "cipher/StreamToBlock.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bytes go to the encryptor or decryptor in pieces of at most this many; the result does not depend on it.
constexpr std::size_t PieceSize = 1024;

// Hands Data to Feed in pieces of at most PieceSize bytes.
template <typename TFeed> void ForEachPiece(std::span<const std::uint8_t> Data, TFeed Feed)
{
    while (!Data.empty()) {
        const std::size_t piece = std::min(PieceSize, Data.size());
        Feed(Data.first(piece));
        Data = Data.subspan(piece);
    }
}

std::span<const std::uint8_t> AsBytes(std::string_view Text)
{
    return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

// Calls Take with pieces of at most PieceSize code units. A surrogate pair stays in one piece, so
// converting the pieces one by one gives the bytes of converting the whole text.
template <typename TTake> void ForEachTextPiece(std::u16string_view Text, TTake Take)
{
    while (!Text.empty()) {
        std::size_t length = std::min(PieceSize, Text.size());
        const char16_t last = Text[length - 1];
        if (length < Text.size() && length > 1 && last >= 0xD800 && last <= 0xDBFF)
            --length;
        Take(Text.substr(0, length));
        Text.remove_prefix(length);
    }
}

bool IsRunning(TCodecMode Mode)
{
    return Mode == TCodecMode::cmEncrypting || Mode == TCodecMode::cmDecrypting;
}

} // namespace

TSimpleCodec::TSimpleCodec()
{
    FPasswordHasher.SetHash(&FPasswordHasherObject);
}

TSimpleCodec::~TSimpleCodec()
{
    Burn(true);
}

// --- Algorithms ---

void TSimpleCodec::BeforeAlgorithmChange()
{
    if (IsRunning(FMode))
        throw ECodecError("TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting.");
    Burn(true);
}

void TSimpleCodec::SetStreamCipher(const IStreamCipher* Value)
{
    if (Value == FStreamCipher)
        return;
    BeforeAlgorithmChange();
    FStreamCipher = Value;
}

void TSimpleCodec::SetBlockCipher(const IBlockCipher* Value)
{
    if (Value == FBlockCipher)
        return;
    BeforeAlgorithmChange();
    FBlockCipher = Value;
}

void TSimpleCodec::SetChainMode(const IBlockChainingModel* Value)
{
    if (Value == FChainMode)
        return;
    BeforeAlgorithmChange();
    FChainMode = Value;
}

void TSimpleCodec::MakeParameterized()
{
    if (!FParameterizedStreamCipher)
        FParameterizedStreamCipher = FStreamCipher->Parameterize(*this);
}

const IStreamCipher& TSimpleCodec::ActiveStreamCipher() const
{
    return FParameterizedStreamCipher ? *FParameterizedStreamCipher : *FStreamCipher;
}

bool TSimpleCodec::AlgorithmsUsable() const
{
    if (!FStreamCipher || (FStreamCipher->Features() & afNotImplementedYet))
        return false;
    if (FStreamCipher->Features() & afBlockAdapter) {
        if (!FBlockCipher || (FBlockCipher->Features() & afNotImplementedYet))
            return false;
        if (!FChainMode || (FChainMode->Features() & afNotImplementedYet))
            return false;
    }
    return FKey != nullptr;
}

// --- Key ---

void TSimpleCodec::Init(std::u16string_view Key, const TEncoding& AEncoding)
{
    if (Key.empty())
        throw ECodecError("TSimpleCodec.Init - No password.");
    if (IsRunning(FMode))
        Reset();
    FMode = TCodecMode::cmUnitialized;
    FXtextCount = 0;
    FEnc.reset();
    FDec.reset();
    FKey.reset();
    if (!FStreamCipher)
        return;
    MakeParameterized();
    const IStreamCipher& cipher = ActiveStreamCipher();
    if (cipher.Features() & afAsymetric)
        throw ECodecError("TSimpleCodec.Init - Asymetric codecs are not initialized by string.");

    // The seed and the hash state are wiped however this ends.
    struct TCleanUp
    {
        TSimpleCodec& Codec;
        ~TCleanUp()
        {
            Codec.FPasswordHasher.Burn();
            SecureWipe(Codec.FBuffer);
        }
    } cleanUp{*this};

    const int seedLength = cipher.SeedByteSize();
    if (seedLength > 0) {
        if (2 * Key.size() == static_cast<std::size_t>(seedLength)) {
            FBuffer.reserve(2 * Key.size());
            for (char16_t unit : Key) {
                FBuffer.push_back(static_cast<std::uint8_t>(unit));
                FBuffer.push_back(static_cast<std::uint8_t>(unit >> 8));
            }
        } else {
            FPasswordHasher.HashString(Key, AEncoding);
            BuildKeySeed(seedLength);
        }
        FKey = cipher.GenerateKey(FBuffer);
    }
    FMode = TCodecMode::cmIdle;
}

// The digest cut to the seed length, or repeated from its start until it fills it.
void TSimpleCodec::BuildKeySeed(int SeedLength)
{
    const TBytes& digest = FPasswordHasher.HashOutputValue();
    FBuffer.reserve(std::max(digest.size(), static_cast<std::size_t>(SeedLength)));
    FBuffer.assign(digest.begin(), digest.end());
    FPasswordHasher.Burn();
    if (FBuffer.empty())
        throw ECodecError("TSimpleCodec.Init - Hash failed.");
    const std::size_t digestLength = FBuffer.size();
    const auto target = static_cast<std::size_t>(SeedLength);
    FBuffer.resize(std::min(FBuffer.size(), target));
    while (FBuffer.size() < target) {
        const std::size_t take = std::min(digestLength, target - FBuffer.size());
        for (std::size_t i = 0; i < take; ++i)
            FBuffer.push_back(FBuffer[i]); // reserved above: no reallocation
    }
}

// --- Runs ---

void TSimpleCodec::Begin_EncryptMemory(TBytes& CipherText)
{
    if (FMode != TCodecMode::cmIdle)
        throw ECodecError("TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
    if (!AlgorithmsUsable())
        throw ECodecError("TSimpleCodec.Begin_EncryptMemory - Algorithms not set.");
    MakeParameterized();
    FDec.reset();
    FEnc = ActiveStreamCipher().Start_Encrypt(*FKey, CipherText);
    FMode = TCodecMode::cmEncrypting;
    FXtextCount = 0;
}

void TSimpleCodec::EncryptMemory(std::span<const std::uint8_t> Plaintext)
{
    if (FMode != TCodecMode::cmEncrypting)
        throw ECodecError("TSimpleCodec.EncryptMemory - Wrong mode.");
    ForEachPiece(Plaintext, [this](std::span<const std::uint8_t> piece) {
        FEnc->Encrypt(piece);
        FXtextCount += piece.size();
    });
}

void TSimpleCodec::End_EncryptMemory()
{
    if (FMode == TCodecMode::cmUnitialized || FMode == TCodecMode::cmDecrypting)
        throw ECodecError("TSimpleCodec.End_EncryptMemory - Wrong mode.");
    if (FMode == TCodecMode::cmIdle)
        return;
    FEnc->End_Encrypt();
    Reset();
}

void TSimpleCodec::Begin_DecryptMemory(TBytes& PlainText)
{
    if (FMode != TCodecMode::cmIdle)
        throw ECodecError("TSimpleCodec.Begin_DecryptMemory - Wrong mode.");
    if (!AlgorithmsUsable())
        throw ECodecError("TSimpleCodec.Begin_DecryptMemory - Algorithms not set.");
    MakeParameterized();
    FEnc.reset();
    FDec = ActiveStreamCipher().Start_Decrypt(*FKey, PlainText);
    FMode = TCodecMode::cmDecrypting;
    FXtextCount = 0;
}

void TSimpleCodec::DecryptMemory(std::span<const std::uint8_t> CipherText)
{
    if (FMode != TCodecMode::cmDecrypting)
        throw ECodecError("TSimpleCodec.DecryptMemory - Wrong mode.");
    ForEachPiece(CipherText, [this](std::span<const std::uint8_t> piece) {
        FDec->Decrypt(piece);
        FXtextCount += piece.size();
    });
}

void TSimpleCodec::End_DecryptMemory()
{
    if (FMode == TCodecMode::cmUnitialized || FMode == TCodecMode::cmEncrypting)
        throw ECodecError("TSimpleCodec.End_DecryptMemory - Wrong mode.");
    if (FMode == TCodecMode::cmIdle)
        return;
    FDec->End_Decrypt();
    Reset();
}

namespace {

// Base64 of n bytes, nonce included.
std::size_t Base64Size(std::size_t Bytes)
{
    return (8 + Bytes + 2) / 3 * 4;
}

} // namespace

void TSimpleCodec::EncryptString(std::u16string_view Plaintext, std::u16string& CipherText_Base64,
                                 const TEncoding& AEncoding)
{
    // One piece at a time: code page bytes, cipher bytes, Base64. Only the result is as long as the text.
    std::u16string result;
    if (!Plaintext.empty())
        result.reserve(Base64Size(Plaintext.size())); // exact unless surrogate pairs shorten the bytes
    const auto feedAll = [&](auto encrypt) {
        ForEachTextPiece(Plaintext, [&](std::u16string_view piece) {
            std::string textBytes = AEncoding.GetBytes(piece);
            encrypt(AsBytes(textBytes));
            SecureWipe(textBytes);
        });
    };
    EncryptLayers(feedAll, 1, [&](std::string_view base64) { result += AEncoding.GetString(base64); });
    CipherText_Base64 = std::move(result);
}

void TSimpleCodec::DecryptString(std::u16string& Plaintext, std::u16string_view CipherText_Base64,
                                 const TEncoding& AEncoding)
{
    // One piece at a time: Base64 bytes, cipher bytes, plain bytes. Only the plain text is held whole.
    TBytes plainBytes;
    DecryptLayers(
        [&](auto decrypt) {
            ForEachTextPiece(CipherText_Base64, [&](std::u16string_view piece) { decrypt(AEncoding.GetBytes(piece)); });
        },
        1, CipherText_Base64.size(), plainBytes);
    if (!plainBytes.empty())
        Plaintext = AEncoding.GetString({reinterpret_cast<const char*>(plainBytes.data()), plainBytes.size()});
}

// --- Layered runs ---

// Every layer of a layered run checks the engine as Begin_EncryptMemory or Begin_DecryptMemory would.
void TSimpleCodec::StartLayers(const char* Begin_Name)
{
    if (FMode != TCodecMode::cmIdle)
        throw ECodecError(std::string("TSimpleCodec.") + Begin_Name + " - Wrong mode.");
    if (!AlgorithmsUsable())
        throw ECodecError(std::string("TSimpleCodec.") + Begin_Name + " - Algorithms not set.");
    MakeParameterized();
}

std::size_t TSimpleCodec::LayeredBase64Size(std::size_t Bytes, int Layers)
{
    for (int layer = 0; layer < std::max(Layers, 1); ++layer)
        Bytes = Bytes == 0 ? 0 : Base64Size(Bytes);
    return Bytes;
}

void TSimpleCodec::EncryptBytes(std::span<const std::uint8_t> Plaintext, std::string& CipherText_Base64, int Layers)
{
    std::string result;
    result.reserve(LayeredBase64Size(Plaintext.size(), Layers));
    EncryptBytes(
        Plaintext, [&result](std::string_view piece) { result += piece; }, Layers);
    CipherText_Base64 = std::move(result);
}

void TSimpleCodec::EncryptBytes(std::span<const std::uint8_t> Plaintext, const TBase64Sink& Take, int Layers)
{
    EncryptTexts(
        {&Plaintext, 1}, [&Take](std::size_t, std::string_view piece) { Take(piece); }, Layers);
}

const TAESKey* TSimpleCodec::InterleavedKey(const TAESBlockFunctions*& Functions) const
{
    const auto* adapter = dynamic_cast<const TStreamToBlock_Adapter*>(&ActiveStreamCipher());
    const auto* aes = adapter ? dynamic_cast<const TAES*>(adapter->BlockCipher()) : nullptr;
    if (!FInterleaved || !aes || !dynamic_cast<const TOFB*>(adapter->ChainingModel()))
        return nullptr;
    Functions = &aes->Functions();
    return dynamic_cast<const TAESKey*>(FKey.get());
}

template <typename TRun> bool TSimpleCodec::RunInterleaved(const char* Begin_Name, TRun Run)
{
    StartLayers(Begin_Name);
    const TAESBlockFunctions* functions = nullptr;
    const TAESKey* key = InterleavedKey(functions);
    if (!key)
        return false;
    {
        TLayeredOfb engine(*key, *functions); // wipes its key streams before the key is reset
        Run(engine);
    }
    Reset();
    return true;
}

void TSimpleCodec::EncryptTexts(std::span<const std::span<const std::uint8_t>> Texts, const TTextSink& Take, int Layers)
{
    if (RunInterleaved("Begin_EncryptMemory", [&](TLayeredOfb& engine) { engine.Encrypt(Texts, Layers, Take); }))
        return;
    for (std::size_t i = 0; i < Texts.size(); ++i)
        EncryptLayers([&](auto encrypt) { encrypt(Texts[i]); }, Layers,
                      [&](std::string_view piece) { Take(i, piece); });
}

void TSimpleCodec::EncryptTexts(std::span<const TTextSource> Texts, const TTextSink& Take, int Layers)
{
    if (RunInterleaved("Begin_EncryptMemory", [&](TLayeredOfb& engine) { engine.Encrypt(Texts, Layers, Take); }))
        return;
    TBytes piece(PieceSize); // plaintext: wipes itself
    for (std::size_t i = 0; i < Texts.size(); ++i)
        EncryptLayers(
            [&](auto encrypt) {
                while (const std::size_t bytes = Texts[i].Read(piece.data(), piece.size()))
                    encrypt(std::span<const std::uint8_t>(piece).first(bytes));
            },
            Layers, [&](std::string_view part) { Take(i, part); });
}

// Every layer draws its nonce when its first data arrives: layer after layer, as successive runs would.
template <typename TFeedAll> void TSimpleCodec::EncryptLayers(TFeedAll FeedAll, int Layers, const TBase64Sink& Take)
{
    StartLayers("Begin_EncryptMemory");
    struct TLayer
    {
        TBytes CipherBytes; // not yet in Base64: up to two bytes between pieces
        std::unique_ptr<IStreamEncryptor> Encryptor;
        std::string Base64; // one piece's, for the next layer
    };
    std::vector<TLayer> layers(static_cast<std::size_t>(std::max(Layers, 1)));
    for (TLayer& layer : layers)
        layer.Encryptor = ActiveStreamCipher().Start_Encrypt(*FKey, layer.CipherBytes);
    // Data for the first layer; whole Base64 groups go on down the layers at once. `last` ends every layer,
    // each after the tail of the one before.
    const auto push = [&](std::span<const std::uint8_t> data, bool last) {
        for (std::size_t k = 0; k < layers.size(); ++k) {
            TLayer& layer = layers[k];
            // The Base64 of a piece is longer than the piece: cut again.
            ForEachPiece(data, [&](std::span<const std::uint8_t> piece) { layer.Encryptor->Encrypt(piece); });
            if (last)
                layer.Encryptor->End_Encrypt();
            const std::size_t take = last ? layer.CipherBytes.size() : layer.CipherBytes.size() / 3 * 3;
            layer.Base64.clear();
            AppendBase64(std::span<const std::uint8_t>(layer.CipherBytes).first(take), layer.Base64);
            layer.CipherBytes.erase(layer.CipherBytes.begin(),
                                    layer.CipherBytes.begin() + static_cast<std::ptrdiff_t>(take));
            if (k + 1 == layers.size() && !layer.Base64.empty())
                Take(layer.Base64);
            data = AsBytes(layer.Base64);
        }
    };
    FeedAll([&](std::span<const std::uint8_t> data) {
        ForEachPiece(data, [&](std::span<const std::uint8_t> piece) { push(piece, false); });
    });
    push({}, true);
    layers.clear(); // the encryptors go before the configured cipher they came from
    Reset();
}

void TSimpleCodec::DecryptBytes(TBytes& Plaintext, std::string_view CipherText_Base64, int Layers, bool* Whole,
                                const TPlainProgress& Progress)
{
    bool whole = true;
    if (RunInterleaved("Begin_DecryptMemory", [&](TLayeredOfb& engine) {
            engine.Decrypt(CipherText_Base64, Layers, Plaintext, whole, Progress);
        })) {
        if (Whole)
            *Whole = whole;
        return;
    }
    const auto feedAll = [&](auto decrypt) {
        for (std::string_view left = CipherText_Base64; !left.empty();) {
            const std::size_t piece = std::min(PieceSize, left.size());
            decrypt(left.substr(0, piece));
            left.remove_prefix(piece);
        }
    };
    DecryptLayers(feedAll, Layers, CipherText_Base64.size(), Plaintext, Whole);
}

// Plaintext is left as it was when the last layer gives nothing.
template <typename TFeedAll>
void TSimpleCodec::DecryptLayers(TFeedAll FeedAll, int Layers, std::size_t Base64Length, TBytes& Plaintext, bool* Whole)
{
    StartLayers("Begin_DecryptMemory");
    struct TLayer
    {
        std::string Base64; // not yet decoded: up to three characters between pieces
        TBytes CipherBytes; // one piece's
        TBytes PlainBytes;  // one piece's, for the next layer; the last layer's is the result
        std::unique_ptr<IStreamDecryptor> Decryptor;
        bool Padded = false; // a group with "=" was seen: it must have been the last
    };
    bool whole = true;
    std::vector<TLayer> layers(static_cast<std::size_t>(std::max(Layers, 1)));
    for (TLayer& layer : layers)
        layer.Decryptor = ActiveStreamCipher().Start_Decrypt(*FKey, layer.PlainBytes);
    TBytes& result = layers.back().PlainBytes;
    result.reserve(Base64Length / 4 * 3);
    const auto push = [&](std::string_view data, bool last) {
        for (std::size_t k = 0; k < layers.size(); ++k) {
            TLayer& layer = layers[k];
            DecodePendingBase64(layer.Base64, data, layer.CipherBytes, layer.Padded, whole);
            ForEachPiece(layer.CipherBytes,
                         [&](std::span<const std::uint8_t> piece) { layer.Decryptor->Decrypt(piece); });
            if (last) {
                whole = whole && layer.Base64.empty();
                layer.Decryptor->End_Decrypt();
            }
            if (k + 1 == layers.size())
                break;
            layers[k + 1].Base64.append(reinterpret_cast<const char*>(layer.PlainBytes.data()),
                                        layer.PlainBytes.size());
            layer.PlainBytes.clear();
            data = {};
        }
    };
    FeedAll([&](std::string_view data) { push(data, false); });
    push({}, true);
    if (!result.empty())
        Plaintext = std::move(result);
    if (Whole)
        *Whole = whole;
    layers.clear(); // the decryptors go before the configured cipher they came from
    Reset();
}

void TSimpleCodec::Reset()
{
    if (FMode == TCodecMode::cmUnitialized)
        throw ECodecError("TSimpleCodec.Init - Reset when not intialized.");
    FEnc.reset();
    FDec.reset();
    FMode = TCodecMode::cmIdle;
    SecureWipe(FBuffer);
    FXtextCount = 0;
    FParameterizedStreamCipher.reset();
}

void TSimpleCodec::Burn(bool doIncludeBurnKey)
{
    FEnc.reset();
    FDec.reset();
    FParameterizedStreamCipher.reset();
    SecureWipe(FBuffer);
    FPasswordHasher.Burn();
    FXtextCount = 0;
    if (doIncludeBurnKey) {
        FKey.reset(); // a key wipes itself when it dies
        FMode = TCodecMode::cmUnitialized;
    } else if (IsRunning(FMode)) {
        FMode = TCodecMode::cmIdle;
    }
}
