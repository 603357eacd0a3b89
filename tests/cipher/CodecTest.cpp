// The text cipher component: envelope, key derivation, misuse, and the committed fixture.
#include "cipher/Codec.h"
#include "cipher/Base64.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/RandomStream.h"

#include "CipherTestSupport.h"
#ifdef TV_HAVE_OPENSSL
#include "OpenSslOracle.h"
#endif
#include "FixtureTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace CipherTest;

namespace {

// Each UTF-16 code unit is narrowed to a char, so the result keeps its meaning only for ASCII text
// such as the Base64 the codec writes.
std::string Ascii(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

std::u16string Encrypt(TCodec& codec, const std::u16string& text)
{
    std::u16string result;
    codec.EncryptAnsiString(text, result);
    return result;
}

// The output starts as the caller's text, so a test can see whether a decryption left it
// untouched.
std::u16string Decrypt(TCodec& codec, const std::u16string& base64, std::u16string text = u"")
{
    codec.DecryptAnsiString(text, base64);
    return text;
}

#ifdef TV_HAVE_OPENSSL

// The key a codec really uses, checked from outside: with the nonce fixed, the cipher bytes must be
// OpenSSL's AES-256-OFB of the text bytes under the expected key.
void ExpectKey(const std::u16string& password, const Bytes& expectedKey, const Bytes& textBytes,
               const std::u16string& text)
{
    TCodec codec;
    codec.SetPassword(password);
    // A fixed seed makes the run repeatable; the nonce the codec draws is read back from the
    // cipher text either way.
    TRandomStream::Instance().SetSeed(0x1122334455667788u);
    const Bytes cipher = ToBytes(DecodeBase64(Ascii(Encrypt(codec, text))));
    // OFB adds no padding: the decoded message is the 8-byte nonce and then exactly one byte per
    // text byte.
    ASSERT_EQ(cipher.size(), 8 + textBytes.size());
    const Bytes nonce(cipher.begin(), cipher.begin() + 8);
    EXPECT_EQ(ToHex(Bytes(cipher.begin() + 8, cipher.end())),
              ToHex(OpenSslAesOfb(expectedKey, IvOfNonce(nonce), textBytes)));
}

// Low byte first: u'ÿ' (0x00FF) gives FF 00.
Bytes Utf16LittleEndian(const std::u16string& text)
{
    Bytes out;
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

// SHA-1 digest bytes 0-19 followed by 0-11.
Bytes HashedKey(std::string_view passwordBytes)
{
    // The caller passes the password already as code-page bytes; the 20 digest bytes plus 12
    // repeated make the 32 bytes of an AES-256 key.
    const Bytes digest = OpenSslSha1(ToBytes(passwordBytes));
    Bytes key(32);
    std::copy(digest.begin(), digest.end(), key.begin());
    std::copy(digest.begin(), digest.begin() + 12, key.begin() + 20);
    return key;
}

#endif

// Each TEST_F starts with a non-empty password, so the codec already has a key.
class Codec : public testing::Test
{
protected:
    Codec() { codec.SetPassword(u"jelszó"); }
    TCodec codec;
};

} // namespace

TEST_F(Codec, EmptyTextAndEmptyCipherText)
{
    // Empty text gives an empty string with no nonce, and an empty cipher text changes nothing.
    EXPECT_EQ(Encrypt(codec, u""), u"");
    EXPECT_EQ(Decrypt(codec, u"", u"előző"), u"előző");
}

TEST_F(Codec, CipherTextOfEightBytesOrFewerLeavesTheTextAsItWas)
{
    // Each of these decodes to at most a nonce, so there is no body to decrypt and the earlier
    // text stays.
    for (const char16_t* base64 : {u"", u"A", u"AAAA", u"AAAAAAAAAAA=", u"QUJDREVGR0g=", u"QUJDREVGR0g=QQ"})
        EXPECT_EQ(Decrypt(codec, base64, u"előző"), u"előző") << Ascii(base64);
    // The one byte past the nonce replaces the whole earlier text with one character.
    EXPECT_EQ(Decrypt(codec, u"QUJDREVGR0hJ", u"előző").size(), 1u); // 9 bytes: one byte of text
}

TEST_F(Codec, EnvelopeLengthAndPadding)
{
    for (std::size_t n = 1; n <= 40; ++n) {
        // Each 'ő' is one code-page byte, so n characters make a message of 8 + n bytes.
        const std::u16string text(n, u'ő');
        const std::string result = Ascii(Encrypt(codec, text));
        // Base64 gives 4 characters per started 3-byte group: n = 1 gives 9 bytes and 12
        // characters, n = 3 gives 11 bytes and 16.
        EXPECT_EQ(result.size(), 4 * ((8 + n + 2) / 3)) << n;
        // One '=' when one byte is left over and two when two are: n = 3 leaves 11 % 3 = 2, so one
        // '='.
        const std::size_t padding = (8 + n) % 3 == 0 ? 0 : 3 - (8 + n) % 3;
        // Counts the '=' characters at the end of the result.
        EXPECT_EQ(result.size() - result.find_last_not_of('=') - 1, padding) << n;
        EXPECT_EQ(result.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Decrypt(codec, Encrypt(codec, text)), text);
    }
    EXPECT_EQ(Encrypt(codec, u"abc").size(), 16u);
    EXPECT_EQ(Encrypt(codec, u"a").size(), 12u);
}

TEST_F(Codec, EqualTextsGiveDifferentCipherTexts)
{
    // A fresh nonce per call makes equal texts differ, while the fixed nonce length keeps their
    // sizes equal.
    const std::u16string first = Encrypt(codec, u"titok"), second = Encrypt(codec, u"titok");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(Decrypt(codec, first), u"titok");
    EXPECT_EQ(Decrypt(codec, second), u"titok");
}

TEST_F(Codec, SuccessiveNoncesAreSuccessiveGeneratorStates)
{
    const Bytes first = ToBytes(DecodeBase64(Ascii(Encrypt(codec, u"x"))));
    const Bytes second = ToBytes(DecodeBase64(Ascii(Encrypt(codec, u"x"))));
    std::uint64_t a = 0, b = 0;
    // The nonce bytes are read little-endian: byte 0 ends up as the lowest byte of the number.
    for (int i = 7; i >= 0; --i) {
        a = a << 8 | first[static_cast<std::size_t>(i)];
        b = b << 8 | second[static_cast<std::size_t>(i)];
    }
    // The unsigned arithmetic wraps modulo 2^64, so the second nonce must be exactly one step of
    // this recurrence from the first.
    EXPECT_EQ(b, a * 6364136223846793005u + 1);
}

TEST_F(Codec, WrongPasswordGivesWrongTextOfTheSameLength)
{
    const std::u16string cipher = Encrypt(codec, u"Árvíztűrő tükörfúrógép");
    TCodec other;
    other.SetPassword(u"másik jelszó");
    std::u16string text;
    // Nothing checks the key, so a wrong password still decrypts without an error.
    EXPECT_NO_THROW(other.DecryptAnsiString(text, cipher));
    // Each of the 22 characters is one code-page byte, so the garbled result has the same 22
    // units.
    EXPECT_EQ(text.size(), 22u);
    EXPECT_NE(text, u"Árvíztűrő tükörfúrógép");
}

TEST_F(Codec, CharactersOutsideTheCodePageComeBackReplaced)
{
    // The two unmappable ideographs become two '?', while the emoji, a surrogate pair of two code
    // units, becomes a single '?'.
    EXPECT_EQ(Decrypt(codec, Encrypt(codec, u"日本 ő \U0001F600!")), u"?? ő ?!");
    const std::u16string allBytes = [] {
        std::u16string text;
        // Starts at 1, so the text holds no NUL; every other code-page byte must survive the round
        // trip.
        for (int b = 1; b < 256; ++b)
            text += AnsiToUnicode(std::string(1, static_cast<char>(b)));
        return text;
    }();
    EXPECT_EQ(Decrypt(codec, Encrypt(codec, allBytes)), allBytes);
}

#ifdef TV_HAVE_OPENSSL

TEST(CodecKey, SixteenCodeUnitsAreTheirOwnKey)
{
    // Not in the code page, yet used as they are: the key is the UTF-16LE bytes.
    const std::u16string password = u"日本ÿ" + std::u16string(13, u'x');
    // Sixteen UTF-16 code units give exactly 32 key bytes.
    ASSERT_EQ(password.size(), 16u);
    ExpectKey(password, Utf16LittleEndian(password), ToBytes("abc"), u"abc");
}

TEST(CodecKey, OtherLengthsGoThroughSha1OfTheCodePageBytes)
{
    const std::string hungarian = "\xC1rv\xEDzt\xFBr\xF5"; // "Árvíztűrő" in Windows-1250
    // Fifteen and seventeen code units fall on either side of sixteen, and both lengths are
    // hashed.
    ExpectKey(u"Árvíztűrő123456", HashedKey(hungarian + "123456"), ToBytes("t\xFCk\xF6r"), u"tükör");
    ExpectKey(u"Árvíztűrő12345678", HashedKey(hungarian + "12345678"), ToBytes("t\xFCk\xF6r"), u"tükör");
    ExpectKey(u"a", HashedKey("a"), ToBytes("abc"), u"abc");
}

#endif

namespace {
// Two codecs, each given its passwords in turn, that must end with the same key.
struct TSameKeyCase
{
    const char* Name;
    std::vector<std::u16string> First, Second;
};

// In the first case both passwords are 15 code units, so they go through the code page, where 日
// and 本 both become '?', and hash alike.
const TSameKeyCase SameKeyCases[] = {
    {"UnmappableCharactersCanGiveTheSameKey", {u"日" + std::u16string(14, u'x')}, {u"本" + std::u16string(14, u'x')}},
    {"EmptyPasswordKeepsTheKeyInForce", {u"jelszó", u""}, {u"jelszó"}},
    {"SamePasswordTwiceGivesTheSameKey", {u"jelszó"}, {u"jelszó", u"jelszó"}},
    {"ANewPasswordReplacesTheKey", {u"első", u"második"}, {u"második"}},
};

// Lets googletest show a parameter by its name.
void PrintTo(const TSameKeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CodecSameKey : public testing::TestWithParam<TSameKeyCase>
{
};
} // namespace

// Each codec reads what the other writes.
TEST_P(CodecSameKey, EachReadsWhatTheOtherWrites)
{
    TCodec first, second;
    for (const std::u16string& password : GetParam().First)
        first.SetPassword(password);
    for (const std::u16string& password : GetParam().Second)
        second.SetPassword(password);
    // Checked both ways, so neither codec can hold a key the other lacks.
    EXPECT_EQ(Decrypt(second, Encrypt(first, u"titok")), u"titok");
    EXPECT_EQ(Decrypt(first, Encrypt(second, u"titok")), u"titok");
}

// The name generator makes each case's Name the test's name.
INSTANTIATE_TEST_SUITE_P(CodecKey, CodecSameKey, testing::ValuesIn(SameKeyCases),
                         [](const testing::TestParamInfo<TSameKeyCase>& info) { return info.param.Name; });

TEST(CodecKey, NoKeyBeforeANonEmptyPassword)
{
    // Both with no password at all and with only an empty one.
    for (bool setEmpty : {false, true}) {
        TCodec codec;
        if (setEmpty)
            codec.SetPassword(u"");
        std::u16string text = u"marad";
        EXPECT_EQ(MessageOf([&] { Encrypt(codec, u"x"); }), "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
        EXPECT_EQ(MessageOf([&] { codec.DecryptAnsiString(text, u"QUJDREVGR0hJ"); }),
                  "TSimpleCodec.Begin_DecryptMemory - Wrong mode.");
        // The failed decryption threw before writing, so the text is unchanged.
        EXPECT_EQ(text, u"marad");
        std::string base64;
        TBytes bytes;
        EXPECT_EQ(MessageOf([&] { codec.EncryptAnsiBytes("x", base64); }),
                  "TSimpleCodec.Begin_EncryptMemory - Wrong mode.");
        EXPECT_EQ(MessageOf([&] { codec.DecryptAnsiBytes(bytes, "QUJDREVGR0hJ"); }),
                  "TSimpleCodec.Begin_DecryptMemory - Wrong mode.");
    }
}

TEST(CodecConfiguration, UnresolvedIdentifiers)
{
    const struct
    {
        std::function<void(TCodec&)> configure;
        // The message the first encryption must raise after the change.
        const char* encryptMessage;
    } cases[] = {
        {[](TCodec& c) { c.SetBlockCipherId("native.DES"); }, "TSimpleCodec.Begin_EncryptMemory - Algorithms not set."},
        {[](TCodec& c) { c.SetChainModeId("native.CBC"); }, "TSimpleCodec.Begin_EncryptMemory - Algorithms not set."},
        // Without a stream cipher no key can be made at all.
        {[](TCodec& c) { c.SetStreamCipherId("native.XXTEA"); }, "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
        {[](TCodec& c) { c.SetCryptoLibrary(nullptr); }, "TSimpleCodec.Begin_EncryptMemory - Wrong mode."},
    };
    for (const auto& c : cases) {
        TCodec codec;
        // The password is set before the change, so the failure comes from the configuration and
        // not from a missing key.
        codec.SetPassword(u"jelszó");
        c.configure(codec);
        EXPECT_EQ(MessageOf([&] { Encrypt(codec, u"x"); }), c.encryptMessage);
    }
}

TEST(CodecConfiguration, ReresolvingKeepsThePassword)
{
    TCodec codec, reader;
    TCryptographicLibrary library;
    codec.SetPassword(u"jelszó");
    // Setting the block cipher twice and then the library afterwards must not lose the key derived
    // earlier.
    codec.SetBlockCipherId("native.AES-128");
    codec.SetBlockCipherId("native.AES-256");
    codec.SetCryptoLibrary(&library);
    reader.SetPassword(u"jelszó");
    EXPECT_EQ(codec.BlockCipherId(), "native.AES-256");
    // The reader keeps its default setup and can still read the result, so the re-resolved codec
    // encrypts the way the default one does.
    EXPECT_EQ(Decrypt(reader, Encrypt(codec, u"titok")), u"titok");
}

#ifdef TV_HAVE_OPENSSL

TEST(CodecLarge, TwoMegabytesAgreeWithOpenSsl)
{
    std::u16string text;
    std::mt19937_64 random(5);
    for (int i = 0; i < 2'000'000; ++i)
        text.push_back(u"aáeéiíoóöőuúüű »\r\n"[random() % 18]);
    // Sixteen code units, so the key is the UTF-16LE bytes of the password.
    const std::u16string password = u"Jelszó16karakter";
    TCodec codec;
    codec.SetPassword(password);
    TRandomStream::Instance().SetSeed(99);
    const std::u16string result = Encrypt(codec, text);
    const Bytes cipher = ToBytes(DecodeBase64(Ascii(result)));
    const std::string textBytes = UnicodeToAnsi(text);
    ASSERT_EQ(cipher.size(), 8 + textBytes.size());
    // Compared with == so that a failure does not print megabytes; IvOfNonce reads only the first
    // 8 bytes of the cipher.
    EXPECT_TRUE(Bytes(cipher.begin() + 8, cipher.end()) ==
                OpenSslAesOfb(Utf16LittleEndian(password), IvOfNonce(cipher), ToBytes(textBytes)));
    EXPECT_TRUE(Decrypt(codec, result) == text);
}

#endif

// Cipher texts made once and committed: they must decrypt the same forever.
TEST(CodecFixture, StoredCipherTextsStillDecrypt)
{
    // TV_TEST_DATA is the data directory given at build time.
    std::ifstream file(TV_TEST_DATA "/cipher_fixture.txt");
    ASSERT_TRUE(file.is_open());
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(std::u16string(line.begin(), line.end()));
    const std::vector<FixtureCase> cases = FixtureCases();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TCodec codec;
        codec.SetPassword(cases[i].password);
        EXPECT_TRUE(Decrypt(codec, lines[i]) == cases[i].text) << i;
    }
}

// The byte runs are the text runs without the code page in between: with the same nonce, the same
// cipher text to the byte, and each side reads the other's.
TEST_F(Codec, ByteRunsMatchTextRuns)
{
    std::u16string mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += u"aő»\r\n€😀\u4E2D"[i % 9]; // ends of pieces fall on accents and surrogate pairs
    for (const std::u16string& text : {std::u16string(), std::u16string(u"a"), std::u16string(u"előző » jelszó"),
                                       std::u16string(1023, u'x'), std::u16string(1025, u'ű'), mixed}) {
        const std::string bytes = UnicodeToAnsi(text);
        // The same seed before each run gives both runs the same nonce.
        TRandomStream::Instance().SetSeed(42);
        const std::u16string fromText = Encrypt(codec, text);
        TRandomStream::Instance().SetSeed(42);
        std::string fromBytes;
        codec.EncryptAnsiBytes(bytes, fromBytes);
        EXPECT_EQ(fromBytes, Ascii(fromText)) << text.size();

        TBytes decrypted;
        codec.DecryptAnsiBytes(decrypted, Ascii(fromText));
        EXPECT_EQ(std::string(decrypted.begin(), decrypted.end()), bytes) << text.size();
        // Compared with the code-page bytes read back, not with the text, because unmappable
        // characters have already become '?'.
        EXPECT_TRUE(Decrypt(codec, std::u16string(fromBytes.begin(), fromBytes.end())) == AnsiToUnicode(bytes));
    }
}

// Layers in one pass give the bytes of the same runs one after the other, and undo them.
TEST_F(Codec, LayeredRunsMatchSuccessiveRuns)
{
    std::mt19937_64 random(7);
    for (const std::size_t size : {0, 1, 2, 3, 100, 1023, 1024, 1025, 5000, 70000}) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        for (const int layers : {1, 2, 3}) {
            // The seed depends on the size and is reset before each side, so layered and
            // successive runs draw the same nonces.
            TRandomStream::Instance().SetSeed(size + 1);
            std::string successive = bytes;
            for (int layer = 0; layer < layers; ++layer) {
                std::string next;
                codec.EncryptAnsiBytes(successive, next);
                successive = next;
            }
            TRandomStream::Instance().SetSeed(size + 1);
            std::string layered;
            codec.EncryptAnsiBytes(bytes, layered, layers);
            EXPECT_EQ(layered, successive) << size << " bytes, " << layers << " layers";
            // EncryptedSize must predict the length of the layered output.
            EXPECT_EQ(layered.size(), TCodec::EncryptedSize(size, layers));

            TBytes decrypted;
            codec.DecryptAnsiBytes(decrypted, layered, layers);
            EXPECT_EQ(std::string(decrypted.begin(), decrypted.end()), bytes) << size << " bytes, " << layers;
        }
    }
    // A damaged layer decrypts as the runs one after the other would: text cut short, a foreign character.
    TRandomStream::Instance().SetSeed(3);
    std::string layered;
    codec.EncryptAnsiBytes(std::string(3000, 'x'), layered, 3);
    // A braced list is evaluated left to right, so the cut copy is taken before replace puts '#',
    // a character outside the alphabet, into layered.
    for (std::string damaged : {layered.substr(0, layered.size() - 5), layered.replace(400, 1, "#")}) {
        TBytes successive;
        codec.DecryptAnsiBytes(successive, damaged);
        // Two more single-layer decryptions make three, the same count as the one-pass call.
        for (int layer = 1; layer < 3; ++layer) {
            TBytes next;
            codec.DecryptAnsiBytes(next, std::string(successive.begin(), successive.end()));
            successive = next;
        }
        TBytes inOnePass;
        codec.DecryptAnsiBytes(inOnePass, damaged, 3);
        EXPECT_EQ(inOnePass, successive);
    }
}

TEST_F(Codec, ByteRunOfEightBytesOrFewerLeavesTheBytesAsTheyWere)
{
    for (const char* base64 : {"", "AAAA", "QUJDREVGR0g=", "QUJDREVGR0g=QQ"}) {
        for (const int layers : {1, 3}) {
            TBytes bytes{1, 2, 3};
            // Neither one layer nor three may touch the output when the input holds no body.
            codec.DecryptAnsiBytes(bytes, base64, layers);
            EXPECT_EQ(bytes, (TBytes{1, 2, 3})) << base64;
        }
    }
}
