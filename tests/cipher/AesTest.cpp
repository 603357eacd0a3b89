// AES known answers (FIPS-197, the descriptors' self-test strings) and OFB known answers (SP 800-38A)
// and OpenSSL agreement, on the portable path and the AES-NI path alike.
#include "cipher/Aes.h"
#include "cipher/CodecError.h"
#include "cipher/Ofb.h"

#include "CipherTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace CipherTest;

namespace {

// One single-block case: the key size in bits, then key, plaintext and ciphertext as lower-case
// hex, because they are compared as strings with ToHex output.
struct KnownAnswer
{
    int keySize;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

// There is one case per key size over the same counting key and plaintext, plus a second 128-bit
// case with unrelated bytes.
constexpr KnownAnswer Fips197[] = {
    {128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {128, "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
};

Bytes EncryptBlock(const TAES& aes, const Bytes& key, const Bytes& block)
{
    // A fresh key and codec per call keep every call independent of earlier ones. The 16-byte
    // output is one AES block.
    auto aesKey = aes.GenerateKey(key);
    auto codec = aes.MakeBlockCodec(*aesKey);
    Bytes out(16);
    codec->Encrypt_Block(block.data(), out.data());
    return out;
}

Bytes DecryptBlock(const TAES& aes, const Bytes& key, const Bytes& block)
{
    auto aesKey = aes.GenerateKey(key);
    auto codec = aes.MakeBlockCodec(*aesKey);
    Bytes out(16);
    // Decrypt_Block takes the output first and the input second, the reverse of Encrypt_Block's
    // order.
    codec->Decrypt_Block(out.data(), block.data());
    return out;
}

} // namespace

TEST(Aes, Fips197KnownAnswersBothDirectionsOnEveryPath)
{
    for (const AesPath& path : AesPaths())
        for (const KnownAnswer& answer : Fips197) {
            SCOPED_TRACE(path.name + " " + answer.key);
            // Passing the path's block functions explicitly tests every path, not only the one
            // this processor would select.
            const TAES aes(answer.keySize, *path.functions);
            EXPECT_EQ(ToHex(EncryptBlock(aes, FromHex(answer.key), FromHex(answer.plaintext))), answer.ciphertext);
            EXPECT_EQ(ToHex(DecryptBlock(aes, FromHex(answer.key), FromHex(answer.ciphertext))), answer.plaintext);
        }
}

TEST(Aes, DescriptorsPassTheirSelfTests)
{
    for (int keySize : {128, 192, 256}) {
        const TAES aes(keySize);
        EXPECT_EQ(aes.ProgId(), "native.AES-" + std::to_string(keySize));
        // SeedByteSize is in bytes (256 / 8 = 32) but BlockSize is in bits. The self-test key has
        // two hex digits per byte, so it is keySize / 4 characters, e.g. 64 for 256.
        EXPECT_EQ(aes.SeedByteSize(), keySize / 8);
        EXPECT_EQ(aes.BlockSize(), 128);
        EXPECT_EQ(aes.SelfTest_Key().size(), static_cast<std::size_t>(keySize / 4));
        const Bytes key = FromHex(aes.SelfTest_Key());
        EXPECT_EQ(ToHex(EncryptBlock(aes, key, FromHex(aes.SelfTest_Plaintext()))), aes.SelfTest_Ciphertext());
        EXPECT_EQ(ToHex(DecryptBlock(aes, key, FromHex(aes.SelfTest_Ciphertext()))), aes.SelfTest_Plaintext());
    }
    EXPECT_EQ(TAES(256).SelfTest_Ciphertext(), "8ea2b7ca516745bfeafc49904b496089");
    // The flag is checked as set for the 256-bit descriptor and clear for the 128-bit one.
    EXPECT_TRUE(TAES(256).Features() & afStar);
    EXPECT_FALSE(TAES(128).Features() & afStar);
}

TEST(Aes, RefusesOtherKeySizes)
{
    // None of these is 128, 192 or 256, so each construction must throw.
    for (int keySize : {0, 64, 160, 512}) {
        try {
            TAES aes(keySize);
            // This is reached only if the constructor did not throw.
            ADD_FAILURE() << keySize;
        } catch (const ECodecError& error) {
            // Any other exception type escapes this catch and fails the test.
            EXPECT_STREQ(error.what(), "Invalid key size for AES.");
        }
    }
}

TEST(Aes, KeyReadsOnlyItsSeedBytesAndBurnsToZero)
{
    const TAES aes(256);
    const Bytes seed = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    Bytes longer = seed;
    longer.resize(48, 0xAB);
    // A 48-byte seed padded with 0xAB enciphers exactly like the 32-byte seed, so key generation
    // reads only the first SeedByteSize bytes.
    EXPECT_EQ(EncryptBlock(aes, seed, Bytes(16, 7)), EncryptBlock(aes, longer, Bytes(16, 7)));

    TAESKey key(256, seed);
    // 60 words are the 15 round keys of four 32-bit words that AES-256's 14 rounds need.
    ASSERT_EQ(key.EncryptionSchedule().size(), 60u);
    const auto decryption = key.DecryptionSchedule(); // made now, read again after the burn
    key.Burn();
    const auto zero = [](std::uint32_t word) { return word == 0; };
    EXPECT_TRUE(std::all_of(key.EncryptionSchedule().begin(), key.EncryptionSchedule().end(), zero));
    EXPECT_TRUE(std::all_of(decryption.begin(), decryption.end(), zero));
    // Burn also drops the deciphering schedule, not only zeroing it.
    EXPECT_FALSE(key.HasDecryptionSchedule());
}

// OFB only enciphers: a key holds no deciphering schedule until a block is deciphered.
TEST(Aes, DecryptionScheduleIsMadeOnFirstDecipher)
{
    const KnownAnswer& answer = Fips197[2];
    for (const AesPath& path : AesPaths()) {
        SCOPED_TRACE(path.name);
        const TAES aes(answer.keySize, *path.functions);
        auto key = aes.GenerateKey(FromHex(answer.key));
        // dynamic_cast to a reference throws if the key is of another type, which fails the test.
        const auto& aesKey = dynamic_cast<const TAESKey&>(*key);
        auto codec = aes.MakeBlockCodec(*key);
        Bytes cv(16, 3), data(32, 5), out(32);
        // Neither a one-block encipher nor a two-block OFB run may create the deciphering
        // schedule.
        codec->Encrypt_Block(data.data(), out.data());
        codec->Encrypt_OFB(cv.data(), data.data(), out.data(), 2);
        EXPECT_FALSE(aesKey.HasDecryptionSchedule());
        codec->Decrypt_Block(out.data(), FromHex(answer.ciphertext).data());
        EXPECT_TRUE(aesKey.HasDecryptionSchedule());
        // out still held 32 bytes of OFB output, so it is trimmed to the block just deciphered
        // before the comparison.
        out.resize(16);
        EXPECT_EQ(ToHex(out), answer.plaintext);
    }
}

TEST(Aes, EncryptsInPlace)
{
    const TAES aes(256);
    auto key = aes.GenerateKey(Bytes(32, 1));
    auto codec = aes.MakeBlockCodec(*key);
    Bytes block(16, 9), expected(16);
    // Enciphering into the input buffer must give what a separate buffer got, so a path must read
    // the whole block before writing any of it.
    codec->Encrypt_Block(block.data(), expected.data());
    codec->Encrypt_Block(block.data(), block.data());
    EXPECT_EQ(block, expected);
}

// SP 800-38A F.4.5 (encrypt) and F.4.6 (decrypt), on every path: the OFB link yields the key stream block
// by block, and a whole run of blocks in one call (in place) gives the same.
TEST(Aes, Sp800_38aOfbAes256OnEveryPath)
{
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    const Bytes cipher = FromHex("dc7e84bfda79164b7ecd8486985d3860 4febdc6740d20b3ac88f6ad82a4fb08d"
                                 "71ab47a086e86eedf39d1c5bba97c408 0126141d67f37be8538f5a8be740e484");
    // The spaces between blocks are only for reading, and this confirms the four blocks still
    // parse to 64 bytes.
    ASSERT_EQ(plain.size(), 64u);
    const TOFB ofb;
    for (const AesPath& path : AesPaths()) {
        SCOPED_TRACE(path.name);
        const TAES aes(256, *path.functions);
        auto aesKey = aes.GenerateKey(key);
        auto codec = aes.MakeBlockCodec(*aesKey);

        const auto blockByBlock = [&](const Bytes& input, bool encrypting) {
            // A new link per call restarts the key stream from the IV. Each 16-byte stream block
            // is XORed into the input here, and both directions must yield the same stream.
            auto link = ofb.Make_Link(*codec, iv);
            Bytes out(input.size()), stream(16);
            for (std::size_t offset = 0; offset < input.size(); offset += 16) {
                if (encrypting)
                    link->Encrypt_Block(input.data() + offset, stream.data());
                else
                    link->Decrypt_Block(stream.data(), input.data() + offset);
                for (std::size_t i = 0; i < 16; ++i)
                    out[offset + i] = input[offset + i] ^ stream[i];
            }
            return out;
        };
        EXPECT_EQ(ToHex(blockByBlock(plain, true)), ToHex(cipher));
        EXPECT_EQ(ToHex(blockByBlock(cipher, false)), ToHex(plain));

        Bytes inPlace = plain;
        // The last argument counts blocks, not bytes: 4 × 16 = 64.
        ofb.Make_Link(*codec, iv)->XorKeyStream(inPlace.data(), inPlace.data(), 4);
        EXPECT_EQ(ToHex(inPlace), ToHex(cipher));
    }
}

// The OFB run of every path against OpenSSL, for every key size: any number of blocks, buffers at odd
// addresses, and a run split in two carrying the chaining register gives the bytes of one run.
TEST(Aes, OfbRunsAgreeWithOpenSslOnEveryPath)
{
    // A fixed seed keeps the random keys, IVs and texts the same on every run.
    std::mt19937_64 random(11);
    for (const AesPath& path : AesPaths())
        for (int keySize : {128, 192, 256})
            for (std::size_t blocks : {0u, 1u, 2u, 3u, 8u, 15u, 64u}) {
                SCOPED_TRACE(path.name + " AES-" + std::to_string(keySize) + " blocks " + std::to_string(blocks));
                const Bytes key = RandomBytes(random, static_cast<std::size_t>(keySize / 8));
                const Bytes iv = RandomBytes(random, 16);
                const Bytes plain = RandomBytes(random, 16 * blocks);
                const TAES aes(keySize, *path.functions);
                auto aesKey = aes.GenerateKey(key);
                auto codec = aes.MakeBlockCodec(*aesKey);

                // Input at offset 1 and output at offset 3 put both buffers at addresses that are
                // not block-aligned.
                Bytes in(plain.size() + 1), out(plain.size() + 3);
                std::copy(plain.begin(), plain.end(), in.begin() + 1);
                Bytes cv = iv;
                // The run splits at a third, e.g. 8 blocks as 2 then 6. With 0 or 1 block the
                // first call gets zero blocks.
                const std::size_t first = blocks / 3;
                // Each call advances cv in place, so handing it to the second call continues the
                // key stream instead of restarting it from the IV.
                codec->Encrypt_OFB(cv.data(), in.data() + 1, out.data() + 3, first);
                codec->Encrypt_OFB(cv.data(), in.data() + 1 + 16 * first, out.data() + 3 + 16 * first, blocks - first);
                // OpenSSL's AES-OFB over the same key, IV and plaintext is the reference.
                EXPECT_EQ(ToHex(Bytes(out.begin() + 3, out.end())), ToHex(OpenSslAesOfb(key, iv, plain)));
            }
}

TEST(Aes, HardwarePathIsChosenWhereThereIsOne)
{
    const TAESBlockFunctions* hardware = HardwareAESFunctions();
    // The selected table must be the hardware one whenever it exists and the portable one
    // otherwise, compared by address.
    EXPECT_EQ(&SelectedAESFunctions(), hardware ? hardware : &PortableAESFunctions());
    if (!hardware)
        std::printf("This processor has no AES instructions: only the portable path was tested.\n");
}
