// The codec engine: every misuse message, the mode lifecycle, and the registry's contents.
#include "cipher/SimpleCodec.h"
#include "cipher/Aes.h"
#include "cipher/Base64.h"
#include "cipher/CodecError.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/StreamToBlock.h"

#include "CipherTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CipherTest;

namespace {

// An engine set up with the program's algorithms, optionally keyed.
struct Engine
{
    // The three algorithms are looked up in the registry by ProgId. Keying leaves the codec idle,
    // and an unkeyed engine stays uninitialized, which the misuse cases depend on.
    explicit Engine(bool keyed = true)
    {
        codec.SetStreamCipher(library.StreamCipherIntfc("native.StreamToBlock"));
        codec.SetBlockCipher(library.BlockCipherIntfc("native.AES-256"));
        codec.SetChainMode(library.BlockChainingModelIntfc("native.OFB"));
        if (keyed)
            codec.Init(u"password", AnsiEncoding);
    }
    // The library is declared before the codec, so it is destroyed after it, and the algorithm
    // pointers the codec holds stay valid for the codec's whole life.
    TCryptographicLibrary library;
    TSimpleCodec codec;
    TBytes output;
};

// Adds afNotImplementedYet to the AES-256 features. The codec then takes a key but refuses to
// start decrypting with "Algorithms not set".
class TUnfinishedAES : public TAES
{
public:
    TUnfinishedAES() : TAES(256) {}
    TAlgorithmicFeatureSet Features() const override { return TAES::Features() | afNotImplementedYet; }
};

// Adds afAsymetric to the adapter's features. Init by password is then expected to fail with the
// "Asymetric codecs" message.
class TAsymetricAdapter : public TStreamToBlock_Adapter
{
public:
    TAlgorithmicFeatureSet Features() const override { return TStreamToBlock_Adapter::Features() | afAsymetric; }
    std::unique_ptr<IStreamCipher> Parameterize(const IBlockCipherSelector&) const override { return nullptr; }
};

} // namespace

TEST(SimpleCodec, MisuseMessages)
{
    const Bytes some(5, 1);
    // Both algorithm objects outlive every Engine in the loop, because the cases capture them by
    // reference.
    const TUnfinishedAES unfinished;
    const TAsymetricAdapter asymetric;
    // Each case gives a description, whether the engine starts keyed, the misuse itself, and the
    // exact text of the error it must raise.
    const struct
    {
        const char* what;
        bool keyed;
        std::function<void(Engine&)> misuse;
        const char* message;
    } cases[] = {
        {"encrypt without key", false, [](Engine& e) { e.codec.Begin_EncryptMemory(e.output); },
         "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        {"encrypt during a run", true,
         [](Engine& e) {
             // The first Begin moves the codec out of idle, so the second Begin, of either kind,
             // meets the wrong mode.
             e.codec.Begin_DecryptMemory(e.output);
             e.codec.Begin_EncryptMemory(e.output);
         },
         "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        {"decrypt without key", false, [](Engine& e) { e.codec.Begin_DecryptMemory(e.output); },
         "TSimpleCodec.Begin_DecryptMemory - Wrong mode."},
        {"decrypt during a run", true,
         [](Engine& e) {
             e.codec.Begin_EncryptMemory(e.output);
             e.codec.Begin_DecryptMemory(e.output);
         },
         "TSimpleCodec.Begin_DecryptMemory - Wrong mode."},
        {"encrypt without chaining model", false,
         [](Engine& e) {
             // The expected message comes from Begin_EncryptMemory, so Init must still succeed
             // without a chaining model. The check happens only when a run starts.
             e.codec.SetChainMode(nullptr);
             e.codec.Init(u"password", AnsiEncoding);
             e.codec.Begin_EncryptMemory(e.output);
         },
         "TSimpleCodec.Begin_EncryptMemory - Algorithms not set."},
        {"decrypt with an unfinished block cipher", false,
         [&](Engine& e) {
             e.codec.SetBlockCipher(&unfinished);
             e.codec.Init(u"password", AnsiEncoding);
             e.codec.Begin_DecryptMemory(e.output);
         },
         "TSimpleCodec.Begin_DecryptMemory - Algorithms not set."},
        {"feed outside encryption", true, [&](Engine& e) { e.codec.EncryptMemory(some); },
         "TSimpleCodec.EncryptMemory - Wrong mode."},
        {"feed outside decryption", true,
         [&](Engine& e) {
             e.codec.Begin_EncryptMemory(e.output);
             e.codec.DecryptMemory(some);
         },
         "TSimpleCodec.DecryptMemory - Wrong mode."},
        {"end encryption without key", false, [](Engine& e) { e.codec.End_EncryptMemory(); },
         "TSimpleCodec.End_EncryptMemory - Wrong mode."},
        {"end encryption during decryption", true,
         [](Engine& e) {
             e.codec.Begin_DecryptMemory(e.output);
             e.codec.End_EncryptMemory();
         },
         "TSimpleCodec.End_EncryptMemory - Wrong mode."},
        {"end decryption without key", false, [](Engine& e) { e.codec.End_DecryptMemory(); },
         "TSimpleCodec.End_DecryptMemory - Wrong mode."},
        {"end decryption during encryption", true,
         [](Engine& e) {
             e.codec.Begin_EncryptMemory(e.output);
             e.codec.End_DecryptMemory();
         },
         "TSimpleCodec.End_DecryptMemory - Wrong mode."},
        {"reset without key", false, [](Engine& e) { e.codec.Reset(); },
         "TSimpleCodec.Init - Reset when not intialized."},
        {"change cipher during a run", true,
         [](Engine& e) {
             e.codec.Begin_EncryptMemory(e.output);
             // During a run a cipher change is refused. When the codec is idle, the same change is
             // accepted and drops the key, as ModeLifecycle shows.
             e.codec.SetBlockCipher(e.library.BlockCipherIntfc("native.AES-128"));
         },
         "TSimpleCodec.Init - Cannot set Cipher whilst enc/decrypting."},
        {"empty password", true, [](Engine& e) { e.codec.Init(u"", AnsiEncoding); },
         "TSimpleCodec.Init - No password."},
        {"asymetric stream cipher", false,
         [&](Engine& e) {
             e.codec.SetStreamCipher(&asymetric);
             e.codec.Init(u"password", AnsiEncoding);
         },
         "TSimpleCodec.Init - Asymetric codecs are not initialized by string."},
    };
    // A fresh engine for each case, so no mode left behind by one misuse affects the next.
    for (const auto& c : cases) {
        Engine engine(c.keyed);
        EXPECT_EQ(MessageOf([&] { c.misuse(engine); }), c.message) << c.what;
    }
}

TEST(SimpleCodec, ModeLifecycle)
{
    Engine engine(false);
    TSimpleCodec& codec = engine.codec;
    EXPECT_EQ(codec.Mode(), TCodecMode::cmUnitialized);
    codec.Init(u"password", AnsiEncoding);
    EXPECT_EQ(codec.Mode(), TCodecMode::cmIdle);
    // Ending a run that never began is a no-op when the codec is idle. Without a key, the same
    // calls raise "Wrong mode".
    codec.End_EncryptMemory(); // nothing to end
    codec.End_DecryptMemory();
    EXPECT_EQ(codec.Mode(), TCodecMode::cmIdle);

    codec.Begin_EncryptMemory(engine.output);
    EXPECT_EQ(codec.Mode(), TCodecMode::cmEncrypting);
    codec.EncryptMemory(Bytes(3, 'x'));
    // XtextCount counts the 3 plaintext bytes fed so far.
    EXPECT_EQ(codec.XtextCount(), 3u);
    // Reset ends the run but keeps the key, so the codec is idle, not uninitialized.
    codec.Reset();
    EXPECT_EQ(codec.Mode(), TCodecMode::cmIdle);

    codec.Begin_DecryptMemory(engine.output);
    EXPECT_EQ(codec.Mode(), TCodecMode::cmDecrypting);
    codec.Init(u"other", AnsiEncoding); // ends the run and keys afresh
    EXPECT_EQ(codec.Mode(), TCodecMode::cmIdle);

    // Burn(false) keeps the key and the idle mode. Burn(true) also drops the key, so a new Init is
    // required.
    codec.Burn(false);
    EXPECT_EQ(codec.Mode(), TCodecMode::cmIdle);
    codec.Burn(true);
    EXPECT_EQ(codec.Mode(), TCodecMode::cmUnitialized);

    codec.Init(u"password", AnsiEncoding);
    codec.SetBlockCipher(engine.library.BlockCipherIntfc("native.AES-128")); // a change drops the key
    EXPECT_EQ(codec.Mode(), TCodecMode::cmUnitialized);
}

TEST(SimpleCodec, RunsAreRepeatableUnderOneKey)
{
    Engine engine;
    std::u16string cipher, text;
    for (int i = 0; i < 5; ++i) {
        // Each round trip must end idle under the same key. A later run fails only if an earlier
        // one leaves state behind.
        engine.codec.EncryptString(u"szöveg", cipher, AnsiEncoding);
        engine.codec.DecryptString(text, cipher, AnsiEncoding);
        EXPECT_EQ(text, u"szöveg");
        EXPECT_EQ(engine.codec.Mode(), TCodecMode::cmIdle);
    }
}

// Texts go through the engine in pieces of 1024 code units. A surrogate pair across a piece boundary, or
// a character that is not Base64, must give the bytes that converting the whole text gives.
TEST(SimpleCodec, PiecesOfTextGiveTheBytesOfTheWholeText)
{
    Engine engine;
    // Decrypts raw cipher bytes in a single memory run and returns the plaintext bytes as a
    // string. These are the reference bytes that the piecewise text path must match.
    const auto decryptBytes = [&](const TBytes& cipher) {
        TBytes plain;
        engine.codec.Begin_DecryptMemory(plain);
        engine.codec.DecryptMemory(cipher);
        engine.codec.End_DecryptMemory();
        return std::string(plain.begin(), plain.end());
    };
    std::u16string base64;
    // A valid cipher text of 3000 characters, longer than two pieces of 1024 units. Each round
    // spoils a copy of it.
    engine.codec.EncryptString(std::u16string(3000, u'x'), base64, AnsiEncoding);
    // A two-unit insertion at 1022 stays inside the first piece. At 1023 it puts one unit on each
    // side of the 1024 boundary, and at 1024 both units start the second piece. At 2047 it
    // straddles the 2048 boundary.
    for (std::size_t position : {1022u, 1023u, 1024u, 2047u}) {
        // The emoji is one surrogate pair of two code units. "é€" is two single-unit characters,
        // neither of them in the Base64 alphabet.
        for (const char16_t* odd : {u"\U0001F600", u"é€"}) {
            SCOPED_TRACE(position);
            std::u16string text(2100, u'a');
            text.insert(position, odd);
            std::u16string cipher;
            engine.codec.EncryptString(text, cipher, AnsiEncoding);
            // The reference converts the whole text at once and decrypts the whole cipher at once.
            // Any difference in how the engine converts piece by piece shows up here.
            EXPECT_EQ(decryptBytes(DecodeBase64(UnicodeToAnsi(cipher))), UnicodeToAnsi(text));

            std::u16string spoiled = base64;
            spoiled.insert(position, odd);
            std::u16string plain;
            engine.codec.DecryptString(plain, spoiled, AnsiEncoding);
            // The spoiled text is Base64-decoded whole, decrypted whole and converted back.
            // DecryptString, working in pieces, must give the same text.
            EXPECT_TRUE(plain == AnsiToUnicode(decryptBytes(DecodeBase64(UnicodeToAnsi(spoiled)))));
        }
    }
}

// Only the algorithms the cipher uses are found. A registered ID asked for under the wrong kind,
// such as AES-256 as a stream cipher, gives nullptr like an unknown one.
TEST(CryptographicLibrary, RegistersOnlyWhatTheCipherUses)
{
    const TCryptographicLibrary library;
    ASSERT_NE(library.StreamCipherIntfc("native.StreamToBlock"), nullptr);
    EXPECT_EQ(library.StreamCipherIntfc("native.StreamToBlock")->ProgId(), "native.StreamToBlock");
    for (const char* id : {"native.AES-128", "native.AES-192", "native.AES-256"}) {
        ASSERT_NE(library.BlockCipherIntfc(id), nullptr) << id;
        EXPECT_EQ(library.BlockCipherIntfc(id)->ProgId(), id);
    }
    ASSERT_NE(library.BlockChainingModelIntfc("native.OFB"), nullptr);
    ASSERT_NE(library.HashIntfc("native.hash.SHA-1"), nullptr);
    EXPECT_EQ(library.HashIntfc("native.hash.SHA-1")->DisplayName(), "SHA-1");

    EXPECT_EQ(library.StreamCipherIntfc("native.Base64"), nullptr);
    EXPECT_EQ(library.StreamCipherIntfc("native.AES-256"), nullptr);
    EXPECT_EQ(library.BlockCipherIntfc("native.DES"), nullptr);
    EXPECT_EQ(library.BlockCipherIntfc("native.AES-512"), nullptr);
    EXPECT_EQ(library.BlockChainingModelIntfc("native.CBC"), nullptr);
    EXPECT_EQ(library.HashIntfc("native.hash.MD5"), nullptr);
}
