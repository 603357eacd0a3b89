// The cipher's parts beside OpenSSL: one AES block, AES-256-OFB, Base64 and SHA-1.
#include "CoreFigures.h"
#include "OpenSslPipeline.h"
#include "PairedRounds.h"

#include "cipher/Aes.h"
#include "cipher/Base64.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/LayeredOfb.h"
#include "cipher/RandomStream.h"
#include "cipher/Sha1.h"
#include "cipher/SimpleCodec.h"
#include "cipher/SimpleHash.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using TByteVector = std::vector<std::uint8_t>;

TByteVector RandomBytes(std::size_t count)
{
    // Seeding with the count gives the same bytes for the same length in every run, on both sides
    // of a comparison.
    std::mt19937_64 random(count);
    TByteVector bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// A single 256-bit key for every benchmark here, ours and OpenSSL's alike.
const TByteVector Key = RandomBytes(32);

// An OpenSSL cipher context keyed once, as our codec keeps its key between messages.
class TOpenSslCipher
{
public:
    TOpenSslCipher(const EVP_CIPHER* cipher, const std::uint8_t* iv) : FContext(EVP_CIPHER_CTX_new())
    {
        if (EVP_EncryptInit_ex(FContext, cipher, nullptr, Key.data(), iv) != 1)
            throw std::runtime_error("EVP_EncryptInit_ex");
        // With padding off, Final writes nothing more, and the output is exactly as long as the
        // input: 16 bytes for ECB, any length for OFB.
        EVP_CIPHER_CTX_set_padding(FContext, 0);
    }
    ~TOpenSslCipher() { EVP_CIPHER_CTX_free(FContext); }
    TOpenSslCipher(const TOpenSslCipher&) = delete;
    TOpenSslCipher& operator=(const TOpenSslCipher&) = delete;

    // One message: a new IV (when given), then the data.
    void Encrypt(const std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out, int length)
    {
        int written = 0, tail = 0;
        // A null cipher and key keep the context's key and only reset the IV. A null iv continues
        // from the current state. Any failing step throws.
        if ((iv && EVP_EncryptInit_ex(FContext, nullptr, nullptr, nullptr, iv) != 1) ||
            EVP_EncryptUpdate(FContext, out, &written, in, length) != 1 ||
            EVP_EncryptFinal_ex(FContext, out + written, &tail) != 1)
            throw std::runtime_error("EVP_EncryptUpdate");
    }

private:
    EVP_CIPHER_CTX* FContext;
};

void BM_AesBlock(benchmark::State& state, const TAESBlockFunctions& functions)
{
    const TAESKey key(256, Key);
    TAESBlockCodec codec(key, functions);
    std::uint8_t block[16] = {};
    for (auto _ : state) {
        // Encrypting in place chains each iteration on the previous output, so the work cannot be
        // skipped or hoisted.
        codec.Encrypt_Block(block, block);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(state.iterations() * 16);
}

void BM_AesBlock_Ours(benchmark::State& state)
{
    BM_AesBlock(state, SelectedAESFunctions());
}

void BM_AesBlock_OursPortable(benchmark::State& state)
{
    BM_AesBlock(state, PortableAESFunctions());
}

void BM_AesBlock_OpenSSL(benchmark::State& state)
{
    TOpenSslCipher cipher(EVP_aes_256_ecb(), nullptr);
    std::uint8_t block[16] = {};
    for (auto _ : state) {
        cipher.Encrypt(nullptr, block, block, 16);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(state.iterations() * 16);
}

// One message through the codec engine as the program runs it: nonce, pieces of 1024 bytes, OFB.
void BM_Ofb(benchmark::State& state, const IBlockCipher* aes)
{
    TCryptographicLibrary library;
    TSimpleCodec codec;
    codec.SetStreamCipher(library.StreamCipherIntfc("native.StreamToBlock"));
    codec.SetBlockCipher(aes ? aes : library.BlockCipherIntfc("native.AES-256"));
    codec.SetChainMode(library.BlockChainingModelIntfc("native.OFB"));
    codec.Init(u"0123456789abcdef", AnsiEncoding); // 16 code units: the key as it is
    const auto length = static_cast<std::size_t>(state.range(0));
    const TByteVector plain = RandomBytes(length);
    TBytes cipher;
    // Room for the 8-byte nonce ahead of the ciphertext, so the loop never allocates.
    cipher.reserve(8 + length);
    for (auto _ : state) {
        // clear keeps the capacity reserved above.
        cipher.clear();
        codec.Begin_EncryptMemory(cipher);
        codec.EncryptMemory(plain);
        codec.End_EncryptMemory();
        benchmark::DoNotOptimize(cipher.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Ofb_Ours(benchmark::State& state)
{
    BM_Ofb(state, nullptr);
}

// The table path, as it runs on processors without AES instructions.
void BM_Ofb_OursPortable(benchmark::State& state)
{
    // Passing this AES replaces the library's native AES-256 inside BM_Ofb.
    const TAES aes(256, PortableAESFunctions());
    BM_Ofb(state, &aes);
}

void BM_Ofb_OpenSSL(benchmark::State& state)
{
    // The IV is passed again on each Encrypt, so every iteration is a fresh message, as each of
    // ours starts with a new nonce.
    const TByteVector iv(16, 0x5A);
    TOpenSslCipher cipher(EVP_aes_256_ofb(), iv.data());
    const TByteVector plain = RandomBytes(static_cast<std::size_t>(state.range(0)));
    TByteVector out(plain.size());
    for (auto _ : state) {
        cipher.Encrypt(iv.data(), plain.data(), out.data(), static_cast<int>(plain.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Three independent messages of 1 MiB, as the layers of a file block run.
class TThreeMessages
{
public:
    // 1 << 20 = 1048576 bytes.
    static constexpr std::size_t Length = 1 << 20;

    TThreeMessages() : FPlain(RandomBytes(Length)), FEngine(FKey, SelectedAESFunctions()), FPeer(Key.data())
    {
        for (auto& out : FOurs)
            out.reserve(8 + Length);
        // Three 8-byte nonces for the peer, one per message.
        TRandomStream::Instance().Read(FNonces, sizeof FNonces);
    }

    // Ours, the three side by side; with `count` 1, our time for one stream.
    TSide Ours(std::size_t count = 3)
    {
        return {[this, count] {
            // All count texts view the same FPlain. first(count) takes that many output buffers,
            // so count must be 1 to 3.
            const std::vector<std::span<const std::uint8_t>> texts(count, FPlain);
            FEngine.EncryptMessages(texts, std::span(FOurs).first(count));
            benchmark::DoNotOptimize(FOurs[count - 1].data());
        }};
    }

    TSide Peer(TPeerKeyStreams mode)
    {
        return {[this, mode] {
            FPeer.Encrypt(mode, FNonces, FPlain, FPeerOut);
            benchmark::DoNotOptimize(FPeerOut[2].data());
        }};
    }

    // Ours and the peer with our nonces write the same bytes, both ways of the peer.
    bool Agree()
    {
        // Ours runs first. Each of its outputs begins with the 8-byte nonce it drew, and those
        // nonces are copied below so the peer encrypts under the same ones.
        Ours().Run();
        unsigned char nonces[24];
        for (int k = 0; k < 3; ++k)
            std::copy_n(FOurs[k].data(), 8, nonces + 8 * k);
        for (const TPeerKeyStreams mode : {TPeerKeyStreams::Serial, TPeerKeyStreams::Interleaved}) {
            FPeer.Encrypt(mode, nonces, FPlain, FPeerOut);
            // Each output is compared whole, including the nonce prefix, so the peer must match
            // our length as well as our bytes.
            for (int k = 0; k < 3; ++k)
                if (!std::equal(FOurs[k].begin(), FOurs[k].end(), FPeerOut[k].begin(), FPeerOut[k].end()))
                    return false;
        }
        return true;
    }

private:
    const TAESKey FKey{256, Key};
    TByteVector FPlain;
    TLayeredOfb FEngine;
    TOpenSslMessages FPeer;
    TBytes FOurs[3];
    std::vector<std::uint8_t> FPeerOut[3];
    unsigned char FNonces[24];
};

void BM_ThreeStreams_OpenSsl(benchmark::State& state)
{
    TThreeMessages messages;
    RunPairedRounds(state, "three 1 MiB OFB streams: ours / OpenSSL", messages.Ours(), messages.Peer(OneCorePeer), 5);
}

void BM_ThreeStreams_OneStream(benchmark::State& state)
{
    TThreeMessages messages;
    // The other side is ours with one message, so the ratio shows what three streams cost against
    // one.
    RunPairedRounds(state, "three 1 MiB OFB streams / our one stream", messages.Ours(), messages.Ours(1), 5);
}

void BM_PeerChoice_ThreeStreams(benchmark::State& state)
{
    TThreeMessages messages;
    RunPairedRounds(state, "OpenSSL three streams: interleaved / serial", messages.Peer(TPeerKeyStreams::Interleaved),
                    messages.Peer(TPeerKeyStreams::Serial), 5);
}

void BM_Base64Encode_Ours(benchmark::State& state)
{
    const TByteVector data = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBase64(data));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Base64Encode_OpenSSL(benchmark::State& state)
{
    const TByteVector data = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // 4 * ceil(n / 3) characters plus 1 for the NUL that EVP_EncodeBlock writes. For 1048576
        // bytes that is 349526 groups, 1398104 characters and 1398105 in all.
        std::string text(4 * ((data.size() + 2) / 3) + 1, '\0'); // as ours, a fresh string each time
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Base64Decode_Ours(benchmark::State& state)
{
    const std::string text = EncodeBase64(RandomBytes(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeBase64(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Base64Decode_OpenSSL(benchmark::State& state)
{
    const std::string text = EncodeBase64(RandomBytes(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        // Three bytes per 4-character group. For 1 MiB, 1398104 characters give 1048578 bytes: the
        // 2 beyond 1048576 come from the final group's padding, which EVP_DecodeBlock also writes
        // out.
        TByteVector bytes(text.size() / 4 * 3);
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha1_Ours(benchmark::State& state)
{
    const TByteVector data = RandomBytes(static_cast<std::size_t>(state.range(0)));
    const TSHA1 sha1;
    TSimpleHash hash;
    hash.SetHash(&sha1);
    for (auto _ : state) {
        // The whole buffer is hashed each iteration, and the digest is read back so the work is
        // kept.
        hash.HashBytes(data);
        benchmark::DoNotOptimize(hash.HashOutputValue().data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha1_OpenSSL(benchmark::State& state)
{
    const TByteVector data = RandomBytes(static_cast<std::size_t>(state.range(0)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        // A one-shot digest. The nullptr size argument skips reporting the digest length.
        EVP_Digest(data.data(), data.size(), digest, nullptr, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

bool MessagesAgree(QString& fault)
{
    // A temporary set of messages, whose construction draws fresh nonces from TRandomStream.
    if (TThreeMessages().Agree())
        return true;
    fault = QStringLiteral("OpenSSL's three OFB streams differ from ours");
    return false;
}

// Process CPU time counts every thread of the process, not just the benchmark's own.
BENCHMARK(BM_AesBlock_Ours)->MeasureProcessCPUTime();
BENCHMARK(BM_AesBlock_OursPortable)->MeasureProcessCPUTime();
BENCHMARK(BM_AesBlock_OpenSSL)->MeasureProcessCPUTime();
// Ours and OpenSSL run with the same three arguments, so TRatioReporter pairs them argument by
// argument.
BENCHMARK(BM_Ofb_Ours)->Arg(64)->Arg(4096)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Ofb_OursPortable)->Arg(64)->Arg(4096)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Ofb_OpenSSL)->Arg(64)->Arg(4096)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_ThreeStreams_OpenSsl)->Apply(PairedFigure);
BENCHMARK(BM_ThreeStreams_OneStream)->Apply(PairedFigure);
BENCHMARK(BM_PeerChoice_ThreeStreams)->Apply(PairedFigure);
// One MiB on both sides. The _Ours and _OpenSSL names let TRatioReporter pair each Base64 and
// SHA-1 figure.
BENCHMARK(BM_Base64Encode_Ours)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Base64Encode_OpenSSL)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Base64Decode_Ours)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Base64Decode_OpenSSL)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Sha1_Ours)->Arg(64)->Arg(1048576)->MeasureProcessCPUTime();
BENCHMARK(BM_Sha1_OpenSSL)->Arg(64)->Arg(1048576)->MeasureProcessCPUTime();
