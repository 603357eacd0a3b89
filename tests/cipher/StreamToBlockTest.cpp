// The stream adapter: nonce + AES-256 OFB with IV = nonce and eight zero bytes, fed in any pieces.
#include "cipher/StreamToBlock.h"
#include "cipher/Aes.h"
#include "cipher/AnsiCodePage.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/Ofb.h"
#include "cipher/RandomStream.h"
#include "cipher/SimpleCodec.h"

#include "CipherTestSupport.h"
#ifdef TV_HAVE_OPENSSL
#include "OpenSslOracle.h"
#endif

#include <gtest/gtest.h>

using namespace CipherTest;

namespace {

// The generator step, with the mod 2^64 coming from unsigned wraparound. It predicts the nonce of
// the message after a given one.
std::uint64_t Next(std::uint64_t state)
{
    return state * 6364136223846793005u + 1;
}

#ifdef TV_HAVE_OPENSSL
// Low byte first: 0x0123456789ABCDEF gives EF CD AB 89 67 45 23 01, the form in which the nonce is
// written.
Bytes LittleEndian(std::uint64_t value)
{
    Bytes out(8);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return out;
}
#endif

// Members are initialized in declaration order. So random exists before keyBytes is drawn, and aes
// and ofb exist before the adapter takes their addresses. The key is generated last.
class StreamToBlock : public testing::Test
{
protected:
    // Enciphers in pieces of the given size (0: in one piece).
    Bytes Encrypt(const Bytes& plain, std::size_t piece = 0)
    {
        TBytes out;
        auto encryptor = adapter.Start_Encrypt(*key, out);
        Feed(plain, piece, [&](std::span<const std::uint8_t> bytes) { encryptor->Encrypt(bytes); });
        encryptor->End_Encrypt();
        return ToBytes(out);
    }

    Bytes Decrypt(const Bytes& cipher, std::size_t piece = 0)
    {
        TBytes out;
        auto decryptor = adapter.Start_Decrypt(*key, out);
        Feed(cipher, piece, [&](std::span<const std::uint8_t> bytes) { decryptor->Decrypt(bytes); });
        decryptor->End_Decrypt();
        return ToBytes(out);
    }

    // Piece 0 means one call with all the data, and empty data makes no call at all. The min cuts
    // the last piece short, for example 100 bytes in pieces of 33 give 33, 33, 33 and 1.
    template <typename F> static void Feed(const Bytes& data, std::size_t piece, F feed)
    {
        if (piece == 0)
            piece = std::max<std::size_t>(data.size(), 1);
        for (std::size_t offset = 0; offset < data.size(); offset += piece)
            feed(std::span(data).subspan(offset, std::min(piece, data.size() - offset)));
    }

    std::mt19937_64 random{3};
    const Bytes keyBytes = RandomBytes(random, 32);
    TAES aes{256};
    TOFB ofb;
    TStreamToBlock_Adapter adapter{&aes, &ofb};
    std::unique_ptr<TSymetricKey> key = adapter.GenerateKey(keyBytes);
};

} // namespace

TEST_F(StreamToBlock, EnvelopeIsNonceAndOneByteForEachByte)
{
    // An empty message gives no bytes, not even a nonce. Otherwise the output is 8 nonce bytes
    // plus the body, for example 17 bytes give 25.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u})
        EXPECT_EQ(Encrypt(RandomBytes(random, length)).size(), length == 0 ? 0 : 8 + length);
}

#ifdef TV_HAVE_OPENSSL

TEST_F(StreamToBlock, BodyIsStandardOfbWithTheNonceAsIv)
{
    for (std::size_t length : {1u, 15u, 16u, 17u, 32u, 33u}) {
        const std::uint64_t seed = random();
        // Setting the shared generator's seed right before encrypting makes the nonce the seed
        // itself, written little-endian.
        TRandomStream::Instance().SetSeed(seed);
        const Bytes plain = RandomBytes(random, length);
        const Bytes cipher = Encrypt(plain);
        const Bytes nonce(cipher.begin(), cipher.begin() + 8);
        EXPECT_EQ(nonce, LittleEndian(seed));
        EXPECT_EQ(Bytes(cipher.begin() + 8, cipher.end()), OpenSslAesOfb(keyBytes, IvOfNonce(nonce), plain)) << length;
    }
}

#endif

TEST_F(StreamToBlock, PiecesDoNotChangeTheBytes)
{
    const Bytes plain = RandomBytes(random, 100);
    // The same seed before every encryption gives the same nonce, so whole-message and piecewise
    // cipher texts can be compared byte for byte.
    TRandomStream::Instance().SetSeed(7);
    const Bytes whole = Encrypt(plain);
    for (std::size_t piece : {1u, 7u, 16u, 33u}) {
        TRandomStream::Instance().SetSeed(7);
        EXPECT_EQ(Encrypt(plain, piece), whole) << piece;
        EXPECT_EQ(Decrypt(whole, piece), plain) << piece;
    }
}

TEST_F(StreamToBlock, ShortCipherInputGivesNothing)
{
    // Up to 8 bytes can be at most a nonce, so they decrypt to nothing. The 9th byte is the first
    // byte of the body and decrypts to one byte.
    for (std::size_t length = 0; length <= 8; ++length)
        EXPECT_TRUE(Decrypt(RandomBytes(random, length)).empty()) << length;
    EXPECT_EQ(Decrypt(RandomBytes(random, 9)).size(), 1u);
}

TEST_F(StreamToBlock, NonceSplitOverTwoCalls)
{
    const Bytes plain = RandomBytes(random, 40);
    const Bytes cipher = Encrypt(plain);
    TBytes out;
    auto decryptor = adapter.Start_Decrypt(*key, out);
    // The nonce arrives as 3 bytes and then 5, so the decryptor has to gather it across calls
    // before the body starts.
    decryptor->Decrypt(std::span(cipher).first(3));
    decryptor->Decrypt(std::span(cipher).subspan(3, 5));
    decryptor->Decrypt(std::span(cipher).subspan(8));
    decryptor->End_Decrypt();
    EXPECT_EQ(ToBytes(out), plain);
}

TEST_F(StreamToBlock, SuccessiveMessagesCarrySuccessiveStates)
{
    TBytes out;
    auto encryptor = adapter.Start_Encrypt(*key, out);
    const Bytes plain = RandomBytes(random, 20);
    // One encryptor, two messages, each closed by End_Encrypt. Each 20-byte message becomes 28
    // bytes.
    for (int message = 0; message < 2; ++message) {
        encryptor->Encrypt(plain);
        encryptor->End_Encrypt();
    }
    ASSERT_EQ(out.size(), 2 * 28u);
    std::uint64_t first = 0, second = 0;
    // Reads each nonce back from little-endian, byte 7 down to byte 0.
    for (int i = 7; i >= 0; --i) {
        first = first << 8 | out[static_cast<std::size_t>(i)];
        second = second << 8 | out[28 + static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(second, Next(first));
    // Different nonces give different IVs, so the same plaintext gives different bodies.
    EXPECT_NE(Bytes(out.begin() + 8, out.begin() + 28), Bytes(out.begin() + 36, out.end()));
}

#ifdef TV_HAVE_OPENSSL

namespace {

// One message of `length` random bytes under a random 16-code-unit password (its own key) and a random
// nonce: the cipher bytes must be OpenSSL's, and they must decrypt back.
void ExpectAgreesWithOpenSsl(TSimpleCodec& codec, std::mt19937_64& random, std::size_t length)
{
    // The test expects the key to be the password's UTF-16 code units, each as its low byte then
    // its high byte. 16 units give 32 bytes, an AES-256 key.
    std::u16string password(16, u'\0');
    Bytes keyBytes;
    for (auto& unit : password) {
        unit = static_cast<char16_t>(random());
        keyBytes.push_back(static_cast<std::uint8_t>(unit));
        keyBytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    codec.Init(password, AnsiEncoding);
    const std::uint64_t seed = random();
    TRandomStream::Instance().SetSeed(seed);
    const Bytes plain = RandomBytes(random, length);

    TBytes cipher;
    codec.Begin_EncryptMemory(cipher);
    codec.EncryptMemory(plain);
    codec.End_EncryptMemory();
    // An empty message must produce no cipher bytes at all, so the nonce and OpenSSL checks do not
    // apply.
    if (length == 0) {
        EXPECT_TRUE(cipher.empty());
        return;
    }
    ASSERT_EQ(cipher.size(), 8 + length);
    const Bytes nonce(cipher.begin(), cipher.begin() + 8);
    ASSERT_EQ(nonce, LittleEndian(seed));
    ASSERT_EQ(Bytes(cipher.begin() + 8, cipher.end()), OpenSslAesOfb(keyBytes, IvOfNonce(nonce), plain));

    TBytes back;
    codec.Begin_DecryptMemory(back);
    codec.DecryptMemory(cipher);
    codec.End_DecryptMemory();
    ASSERT_EQ(ToBytes(back), plain);
}

} // namespace

// The whole path below the text layer (key from a 16-code-unit password, pieces of 1024 bytes, nonce,
// OFB) against OpenSSL, on every AES path, with random keys, nonces and every length up to 4096.
TEST(StreamToBlockOracle, AgreesWithOpenSslAes256OfbOnEveryPath)
{
    TCryptographicLibrary library;
    for (const AesPath& path : AesPaths()) {
        const TAES aes(256, *path.functions);
        TSimpleCodec codec;
        codec.SetStreamCipher(library.StreamCipherIntfc("native.StreamToBlock"));
        codec.SetBlockCipher(&aes);
        codec.SetChainMode(library.BlockChainingModelIntfc("native.OFB"));
        // Reseeded for every path, so each AES path sees the same passwords, nonces and data.
        std::mt19937_64 random(4);
        // An ASSERT inside the helper returns only from the helper. Checking HasFatalFailure here
        // stops the loop at the first broken length instead of running all 4097 lengths.
        for (std::size_t length = 0; length <= 4096 && !testing::Test::HasFatalFailure(); ++length) {
            SCOPED_TRACE(path.name + ", length " + std::to_string(length));
            ExpectAgreesWithOpenSsl(codec, random, length);
        }
    }
}

#endif
