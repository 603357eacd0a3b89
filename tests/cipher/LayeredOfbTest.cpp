// Key streams made side by side: the lanes against OpenSSL, and the interleaved layered runs against the
// one-chain runs and OpenSSL, on both AES paths.
#include "cipher/LayeredOfb.h"
#include "cipher/Aes.h"
#include "cipher/Base64.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/RandomStream.h"
#include "cipher/SimpleCodec.h"

#include "CipherTestSupport.h"
#include "OpenSslOracle.h"

#include <gtest/gtest.h>

using namespace CipherTest;

namespace {

// Lanes of different lengths, some empty, more than run side by side at once; each is made in two calls,
// so a chain must carry on where it stopped. With data, each lane is its data's OFB run, made in place.
TEST(OfbLanes, EveryLaneIsTheOfbKeyStreamOfItsIvOrTheOfbRunOfItsData)
{
    std::mt19937_64 random(11);
    const std::vector<std::size_t> lengths = {0, 1, 2, 7, 16, 17, 40, 1, 33, 5};
    for (const AesPath& path : AesPaths()) {
        for (int keySize : {128, 256}) {
            for (const bool withData : {false, true}) {
                SCOPED_TRACE(path.name + " " + std::to_string(keySize) + (withData ? " with data" : ""));
                const Bytes keyBytes = RandomBytes(random, static_cast<std::size_t>(keySize / 8));
                const TAESKey key(keySize, keyBytes);
                std::vector<Bytes> ivs, cvs, data, outs;
                for (std::size_t blocks : lengths) {
                    ivs.push_back(RandomBytes(random, 16));
                    cvs.push_back(ivs.back());
                    data.push_back(withData ? RandomBytes(random, 16 * blocks) : Bytes(16 * blocks, 0));
                    outs.push_back(withData ? data.back() : Bytes(16 * blocks));
                }
                for (int half = 0; half < 2; ++half) {
                    std::vector<TOfbLane> lanes;
                    for (std::size_t i = 0; i < lengths.size(); ++i) {
                        const std::size_t first = half == 0 ? lengths[i] / 3 : 0;
                        const std::size_t blocks = half == 0 ? first : lengths[i] - lengths[i] / 3;
                        std::uint8_t* const out = outs[i].data() + 16 * (half == 0 ? 0 : lengths[i] / 3);
                        lanes.push_back({cvs[i].data(), out, blocks, withData ? out : nullptr});
                    }
                    path.functions->KeyStreams(key, lanes);
                }
                for (std::size_t i = 0; i < lengths.size(); ++i) {
                    const Bytes expected = OpenSslAesOfb(keyBytes, ivs[i], data[i]);
                    EXPECT_EQ(ToHex(outs[i]), ToHex(expected));
                    if (lengths[i] > 0) {
                        // The register is the last key-stream block: the last output block XOR its data.
                        Bytes last(16);
                        for (std::size_t k = 0; k < 16; ++k)
                            last[k] = expected[expected.size() - 16 + k] ^ data[i][data[i].size() - 16 + k];
                        EXPECT_EQ(ToHex(cvs[i]), ToHex(last));
                    }
                }
            }
        }
    }
}

// An engine with the program's algorithms, AES on the given path.
struct PathEngine
{
    explicit PathEngine(const TAESBlockFunctions& functions) : aes(256, functions)
    {
        codec.SetStreamCipher(library.StreamCipherIntfc("native.StreamToBlock"));
        codec.SetBlockCipher(&aes);
        codec.SetChainMode(library.BlockChainingModelIntfc("native.OFB"));
        codec.Init(u"jelszó", AnsiEncoding);
    }

    std::string Encrypt(std::span<const std::uint8_t> plain, int layers, bool interleaved, std::uint64_t seed)
    {
        codec.SetInterleaved(interleaved);
        TRandomStream::Instance().SetSeed(seed);
        std::string base64;
        codec.EncryptBytes(plain, base64, layers);
        return base64;
    }

    std::pair<Bytes, bool> Decrypt(std::string_view base64, int layers, bool interleaved)
    {
        codec.SetInterleaved(interleaved);
        TBytes plain{'?'}; // stays when nothing comes out
        bool whole = false;
        codec.DecryptBytes(plain, base64, layers, &whole);
        return {ToBytes(plain), whole};
    }

    TCryptographicLibrary library;
    TAES aes;
    TSimpleCodec codec;
};

// Undoes one layer with OpenSSL: Base64, then nonce and OFB body.
Bytes OpenSslLayerDecrypt(std::span<const std::uint8_t> key, std::string_view base64)
{
    const TBytes cipher = DecodeBase64(base64);
    if (cipher.size() <= 8)
        return {};
    const Bytes body(cipher.begin() + 8, cipher.end());
    return OpenSslAesOfb(key, IvOfNonce(Bytes(cipher.begin(), cipher.begin() + 8)), body);
}

// The key "jelszó" makes: SHA-1 of its code page bytes, the digest's first 12 bytes repeated.
Bytes KeyOfPassword()
{
    Bytes digest = OpenSslSha1(ToBytes(UnicodeToAnsi(u"jelszó")));
    digest.insert(digest.end(), digest.begin(), digest.begin() + 12);
    return digest;
}

// Sizes around the edges of blocks, of the pieces the layers are fed in, and of the Base64 groups.
std::vector<std::size_t> EdgeSizes()
{
    std::vector<std::size_t> sizes = {1, 2, 3, 8, 15, 16, 17, 31, 32, 33, 100};
    for (std::size_t edge : {1024u, 3072u, 4096u, 8192u, 12288u})
        for (std::size_t near : {edge - 17, edge - 1, edge, edge + 1, edge + 16})
            sizes.push_back(near);
    std::mt19937_64 random(5);
    for (int i = 0; i < 6; ++i)
        sizes.push_back(1 + random() % 40000);
    // Large enough for the key streams to be made on a thread of their own.
    for (std::size_t large : {100000u, 300001u, 1048576u})
        sizes.push_back(large);
    return sizes;
}

TEST(LayeredOfb, InterleavedRunsGiveTheBytesOfOneChainRunsAndOpenSsl)
{
    std::mt19937_64 random(7);
    const Bytes key = KeyOfPassword();
    for (const AesPath& path : AesPaths()) {
        PathEngine engine(*path.functions);
        for (std::size_t size : EdgeSizes()) {
            for (int layers : {1, 3}) {
                SCOPED_TRACE(path.name + " size " + std::to_string(size) + " layers " + std::to_string(layers));
                const Bytes plain = RandomBytes(random, size);
                const std::uint64_t seed = random();
                const std::string interleaved = engine.Encrypt(plain, layers, true, seed);
                ASSERT_EQ(interleaved, engine.Encrypt(plain, layers, false, seed));
                std::string text = interleaved;
                for (int layer = 0; layer < layers; ++layer) {
                    const Bytes inner = OpenSslLayerDecrypt(key, text);
                    text.assign(inner.begin(), inner.end());
                }
                ASSERT_EQ(ToHex(ToBytes(text)), ToHex(plain));
                EXPECT_EQ(engine.Decrypt(interleaved, layers, true), std::make_pair(plain, true));
                EXPECT_EQ(engine.Decrypt(interleaved, layers, false), std::make_pair(plain, true));
            }
        }
    }
}

// A reader told the plaintext as it is made sees every byte once and in order, whatever it releases; what it
// never releases is the plaintext at the end. One that holds on after releasing for a while, or from the start,
// gets the rest whole.
TEST(LayeredOfb, AReaderReleasingWhatItReadSeesEveryByteOnce)
{
    std::mt19937_64 random(17);
    PathEngine engine(SelectedAESFunctions());
    engine.codec.SetInterleaved(true);
    for (std::size_t size : {100u, 20000u, 300001u}) {
        const Bytes plain = RandomBytes(random, size);
        const std::string base64 = engine.Encrypt(plain, 3, true, random());
        // Holding on from the start, releasing two thirds of what it is told until half is seen, releasing all.
        constexpr std::size_t all = SIZE_MAX;
        for (std::size_t releaseUntil : {std::size_t{0}, size / 2, all}) {
            SCOPED_TRACE("size " + std::to_string(size) + " releasing until " + std::to_string(releaseUntil));
            Bytes seen;
            std::size_t offered = 0; // bytes told of before the current call's, counted once
            const TPlainProgress progress = [&](std::span<const std::uint8_t> unreleased) -> std::size_t {
                EXPECT_GE(unreleased.size(), offered);
                seen.insert(seen.end(), unreleased.begin() + static_cast<std::ptrdiff_t>(offered), unreleased.end());
                const std::size_t release = releaseUntil == all           ? unreleased.size()
                                            : seen.size() <= releaseUntil ? unreleased.size() - unreleased.size() / 3
                                                                          : 0;
                offered = unreleased.size() - release;
                return release;
            };
            TBytes rest{'?'}; // replaced, also by nothing, once anything comes out
            bool whole = false;
            engine.codec.DecryptBytes(rest, base64, 3, &whole, progress);
            EXPECT_TRUE(whole);
            ASSERT_EQ(ToHex(seen), ToHex(plain));
            ASSERT_EQ(ToHex(ToBytes(rest)),
                      ToHex(Bytes(plain.end() - static_cast<std::ptrdiff_t>(offered), plain.end())));
        }
    }
}

// Large runs with the key-stream worker switched off (as on one core) make their key streams on the
// calling thread: the same bytes as with the worker, and they read back either way.
TEST(LayeredOfb, LargeRunsWithoutTheWorkerGiveTheBytesOfRunsWithIt)
{
    struct TWorkerBack
    {
        ~TWorkerBack() { TLayeredOfb::SetWorkerAllowed(true); }
    } workerBack;
    std::mt19937_64 random(13);
    PathEngine engine(SelectedAESFunctions());
    for (std::size_t size : {300001u, 1048576u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Bytes plain = RandomBytes(random, size);
        const std::uint64_t seed = random();
        TLayeredOfb::SetWorkerAllowed(true);
        const std::string withWorker = engine.Encrypt(plain, 3, true, seed);
        TLayeredOfb::SetWorkerAllowed(false);
        ASSERT_EQ(engine.Encrypt(plain, 3, true, seed), withWorker);
        EXPECT_EQ(engine.Decrypt(withWorker, 3, true), std::make_pair(plain, true));
        TLayeredOfb::SetWorkerAllowed(true);
        EXPECT_EQ(engine.Decrypt(withWorker, 3, true), std::make_pair(plain, true));
    }
}

// Damaged cipher text: cut anywhere, characters outside the alphabet, "=" inside. Both paths read it alike.
TEST(LayeredOfb, DamagedTextDecryptsAsOneChainRunsDecryptIt)
{
    std::mt19937_64 random(9);
    for (const AesPath& path : AesPaths()) {
        PathEngine engine(*path.functions);
        std::vector<std::string> damaged = {"", "QUJD", std::string(400000, '='), std::string(400001, 'A')};
        for (std::size_t size : {5000u, 400000u}) {
            const std::string base64 = engine.Encrypt(RandomBytes(random, size), 3, true, 42);
            for (std::size_t cut : {11u, 13u, 5471u, 300000u})
                if (cut < base64.size())
                    damaged.push_back(base64.substr(0, cut));
            damaged.push_back(base64 + "x");
            for (std::size_t at : {0u, 12u, 1500u, 4095u, 9000u, 250001u, 250002u}) {
                std::string text = base64;
                text[at % text.size()] = at % 2 ? '=' : '\n';
                damaged.push_back(text);
            }
        }
        for (const std::string& text : damaged) {
            SCOPED_TRACE(path.name + " length " + std::to_string(text.size()));
            EXPECT_EQ(engine.Decrypt(text, 3, true), engine.Decrypt(text, 3, false));
        }
    }
}

// Several texts in one call: the Base64 of each, nonces included, as calls one after the other give.
TEST(LayeredOfb, TextsSideBySideAreTheTextsOneAfterTheOther)
{
    std::mt19937_64 random(13);
    for (const AesPath& path : AesPaths()) {
        SCOPED_TRACE(path.name);
        PathEngine engine(*path.functions);
        const std::vector<Bytes> texts = {
            RandomBytes(random, 500), {}, RandomBytes(random, 70000), RandomBytes(random, 3)};
        TRandomStream::Instance().SetSeed(77);
        std::vector<std::string> expected;
        for (const Bytes& text : texts) {
            expected.emplace_back();
            engine.codec.EncryptBytes(text, expected.back(), 3);
        }
        for (bool interleaved : {true, false}) {
            engine.codec.SetInterleaved(interleaved);
            TRandomStream::Instance().SetSeed(77);
            std::vector<std::span<const std::uint8_t>> spans(texts.begin(), texts.end());
            std::vector<std::string> together(texts.size());
            engine.codec.EncryptTexts(
                spans, [&](std::size_t i, std::string_view piece) { together[i] += piece; }, 3);
            EXPECT_EQ(together, expected);
        }
        EXPECT_EQ(engine.codec.Mode(), TCodecMode::cmIdle);
    }
}

// Messages without Base64, advancing together: nonce and OFB body of each, nonces in text order.
TEST(LayeredOfb, MessagesSideBySideAreNonceAndOfbBody)
{
    std::mt19937_64 random(17);
    const Bytes keyBytes = RandomBytes(random, 32);
    const TAESKey key(256, keyBytes);
    const std::vector<Bytes> texts = {RandomBytes(random, 9000), {}, RandomBytes(random, 4096), RandomBytes(random, 1)};
    for (const AesPath& path : AesPaths()) {
        SCOPED_TRACE(path.name);
        TRandomStream::Instance().SetSeed(5);
        std::vector<Bytes> nonces;
        for (const Bytes& text : texts)
            if (!text.empty()) {
                nonces.emplace_back(8);
                TRandomStream::Instance().Read(nonces.back().data(), 8);
            }
        TRandomStream::Instance().SetSeed(5);
        std::vector<std::span<const std::uint8_t>> spans(texts.begin(), texts.end());
        // Buffers left by an earlier run: of the right size (taken as they are), of another size, empty.
        std::vector<TBytes> out = {TBytes(8 + texts[0].size(), 0xAA), TBytes(5, 0xAA), TBytes(3, 0xAA), {}};
        TLayeredOfb(key, *path.functions).EncryptMessages(spans, out);
        for (std::size_t t = 0, n = 0; t < texts.size(); ++t) {
            if (texts[t].empty()) {
                EXPECT_TRUE(out[t].empty());
                continue;
            }
            Bytes expected = nonces[n++];
            const Bytes body = OpenSslAesOfb(keyBytes, IvOfNonce(expected), texts[t]);
            expected.insert(expected.end(), body.begin(), body.end());
            EXPECT_EQ(ToHex(ToBytes(out[t])), ToHex(expected));
        }
    }
}

} // namespace
