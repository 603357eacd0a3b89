/*
 * Writes and reads the three-layer database file with OpenSSL. Each block is encrypted with
 * AES-256 OFB under a random nonce, and that nonce plus the cipher text is Base64-encoded to
 * become the next layer's input. TOpenSslKeyStreams makes the three layers' OFB key streams side
 * by side, with one ECB call per step covering every lane still running. TOpenSslPipeline uses
 * those streams, made inline or by a worker thread that runs ahead of the XOR, or else does one
 * serial OFB pass per layer. Build and Load handle the header, the verification line and the
 * record line, and TOpenSslMessages applies the same streams to a single message.
 */
#include "OpenSslPipeline.h"

#include "cipher/RandomStream.h"
#include "dbfile/DbFormat.h"
#include "store/AnsiText.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using TKey = std::array<unsigned char, 32>;

// Each layer's nonce comes before its cipher text and fills the first 8 bytes of the 16-byte IV;
// the other 8 stay zero.
constexpr std::size_t NonceSize = 8;
constexpr int Layers = 3;
// Below this much key stream in all a block makes its own, as ours does: a thread costs more than it saves.
constexpr std::size_t WorkerThreshold = 128 * 1024;
// The worker publishes its progress after this many steps (48 KiB of key stream).
constexpr std::size_t WorkerChunkSteps = 1024;
// The data side XORs this much at a time, waiting for the worker in between.
constexpr std::size_t XorChunk = 16 * 1024;

// A password of 16 characters is its own key (UTF-16LE); any other is SHA-1 of its code page bytes,
// repeated to fill the key.
TKey DeriveKey(const QString& password)
{
    TKey key{};
    if (password.size() == 16) {
        for (int i = 0; i < 16; ++i) {
            key[2 * i] = static_cast<unsigned char>(password[i].unicode());
            key[2 * i + 1] = static_cast<unsigned char>(password[i].unicode() >> 8);
        }
        return key;
    }
    const QByteArray bytes = ToAnsiBytes(password);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), static_cast<std::size_t>(bytes.size()), digest, &length, EVP_sha1(), nullptr);
    // SHA-1 gives 20 bytes, so key bytes 20 to 31 repeat digest bytes 0 to 11.
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = digest[i % length];
    OPENSSL_cleanse(digest, sizeof digest);
    return key;
}

std::size_t Base64Size(std::size_t bytes)
{
    // Padded Base64 length: 108 bytes give 144 characters, and 1 byte gives 4.
    return (bytes + 2) / 3 * 4;
}

void Check(int result, const char* what)
{
    if (result != 1)
        throw std::runtime_error(what);
}

// Grows a scratch buffer without ever shrinking it, so that it is allocated once.
unsigned char* Room(std::vector<unsigned char>& buffer, std::size_t bytes)
{
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    return buffer.data();
}

void XorBytes(const unsigned char* a, const unsigned char* b, unsigned char* out, std::size_t count)
{
    std::size_t i = 0;
    // memcpy keeps the 8-byte loads and stores legal on unaligned pointers; the remaining 0 to 7
    // bytes are done one at a time.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        x ^= y;
        std::memcpy(out + i, &x, 8);
    }
    for (; i < count; ++i)
        out[i] = a[i] ^ b[i];
}

// Decodes whole groups of four of `text` into `out`; the byte count without padding, or -1.
long DecodeBase64(const unsigned char* text, std::size_t length, unsigned char* out)
{
    // A trailing partial group is ignored. With no whole group the result is 0, which also keeps
    // the look-back at the last two characters in range.
    const std::size_t usable = length / 4 * 4;
    if (usable == 0)
        return 0;
    const int decoded = EVP_DecodeBlock(out, text, static_cast<int>(usable));
    if (decoded < 0)
        return -1;
    // EVP_DecodeBlock counts padding as zero bytes, so each '=' is taken off: "QQ==" decodes to 3
    // and yields 1.
    return decoded - (text[usable - 1] == '=') - (text[usable - 2] == '=');
}

const QByteArray& VerificationBytes()
{
    static const QByteArray bytes = ToAnsiBytes(VerificationText.toString());
    return bytes;
}

} // namespace

// --- Key streams ---

TOpenSslKeyStreams::TOpenSslKeyStreams() : FContext(EVP_CIPHER_CTX_new()) {}

TOpenSslKeyStreams::~TOpenSslKeyStreams()
{
    EVP_CIPHER_CTX_free(FContext);
}

void TOpenSslKeyStreams::SetKey(const unsigned char* key)
{
    // With padding off, ECB encrypts each 16-byte block on its own, so one call can advance every
    // lane's OFB register; no IV is used.
    Check(EVP_EncryptInit_ex(FContext, EVP_aes_256_ecb(), nullptr, key, nullptr), "EVP_EncryptInit_ex");
    EVP_CIPHER_CTX_set_padding(FContext, 0);
}

void TOpenSslKeyStreams::Prepare(const std::uint64_t* blockCounts, const unsigned char* nonces)
{
    // Lane counts must not fall from lane 0 to lane 2. Make treats finished lanes as a prefix and
    // runs as many steps as lane 2 needs.
    std::copy(blockCounts, blockCounts + 3, FLaneBlocks);
    FSteps = FLaneBlocks[2];
    // FBlocks holds 48 bytes per step, with lane l's block at offset 16 * l.
    Room(FBlocks, 48 * FSteps);
    std::fill(std::begin(FRegisters), std::end(FRegisters), 0);
    for (int lane = 0; lane < 3; ++lane)
        std::copy_n(nonces + NonceSize * lane, NonceSize, FRegisters + 16 * lane);
}

void TOpenSslKeyStreams::Make(std::size_t from, std::size_t to)
{
    int first = 0; // the first lane still running at step `from`
    while (first < 3 && FLaneBlocks[first] <= from)
        ++first;
    // Step s encrypts each running lane's block s - 1, or its nonce register at step 0, which is
    // OFB's chain of repeated encryption.
    for (std::size_t step = from; step < to; ++step) {
        // Lane 2 runs for every step below FSteps, so first never passes 2.
        while (FLaneBlocks[first] <= step)
            ++first;
        const unsigned char* in = step == 0 ? FRegisters : FBlocks.data() + 48 * (step - 1);
        unsigned char* out = FBlocks.data() + 48 * step;
        int written = 0;
        // With lane counts 7, 9 and 13, steps 0 to 6 encrypt 48 bytes, steps 7 and 8 encrypt 32
        // bytes (lanes 1 and 2), and steps 9 to 12 encrypt lane 2's 16 bytes.
        if (EVP_EncryptUpdate(FContext, out + 16 * first, &written, in + 16 * first, 48 - 16 * first) != 1)
            throw std::runtime_error("EVP_EncryptUpdate");
    }
}

void TOpenSslKeyStreams::Xor(int lane, std::size_t from, const unsigned char* in, unsigned char* out,
                             std::size_t length) const
{
    // `from` must be a multiple of 16. The lane's next 16 key bytes lie 48 bytes further on.
    const unsigned char* stream = FBlocks.data() + 16 * lane + 48 * (from / 16);
    for (; length >= 16; length -= 16, in += 16, out += 16, stream += 48)
        XorBytes(in, stream, out, 16);
    XorBytes(in, stream, out, length);
}

// --- The pipeline ---

// A thread that makes the key streams of one block ahead of the data side.
struct TOpenSslPipeline::TWorker
{
    std::thread Thread;
    // Steps made so far. The worker stores it with release and the data side loads it with
    // acquire, so the blocks below it are visible.
    std::atomic<std::size_t> Steps{0};
};

TOpenSslPipeline::TOpenSslPipeline(TPeerKeyStreams mode) : FMode(mode), FOfb(EVP_CIPHER_CTX_new()) {}

TOpenSslPipeline::~TOpenSslPipeline()
{
    EVP_CIPHER_CTX_free(FOfb);
}

void TOpenSslPipeline::SetPassword(const QString& password)
{
    TKey key = DeriveKey(password);
    Check(EVP_EncryptInit_ex(FOfb, EVP_aes_256_ofb(), nullptr, key.data(), nullptr), "EVP_EncryptInit_ex");
    if (FMode != TPeerKeyStreams::Serial)
        FStreams.SetKey(key.data());
    OPENSSL_cleanse(key.data(), key.size());
}

void TOpenSslPipeline::RunSerialLayer(const unsigned char* nonce, const unsigned char* in, unsigned char* out,
                                      std::size_t length)
{
    // OFB encryption and decryption are the same operation, so this serves both directions; the
    // decryption path calls it with in equal to out.
    unsigned char iv[16] = {};
    std::copy_n(nonce, NonceSize, iv);
    int written = 0;
    // Only the IV is reset and the key from SetPassword is kept, so SetPassword must come first.
    Check(EVP_EncryptInit_ex(FOfb, nullptr, nullptr, nullptr, iv), "EVP_EncryptInit_ex");
    Check(EVP_EncryptUpdate(FOfb, out, &written, in, static_cast<int>(length)), "EVP_EncryptUpdate");
}

// Starts making the prepared key streams: all of them here, or on the worker when they are large.
void TOpenSslPipeline::StartKeyStreams()
{
    const std::size_t steps = FStreams.Steps();
    // 48 * steps reaches 128 KiB from 2731 steps on, about 43 KiB of lane 2. Below that, or
    // outside Worker mode, every stream is made here before any XOR.
    if (FMode != TPeerKeyStreams::Worker || 48 * steps < WorkerThreshold) {
        FStreams.Make(0, steps);
        return;
    }
    FWorker = std::make_unique<TWorker>();
    FWorker->Thread = std::thread([this, steps] {
        // Each 1024-step chunk, which is 16 KiB per lane, is published as soon as it is made, so
        // the data side can XOR while later chunks are made.
        for (std::size_t from = 0; from < steps; from += WorkerChunkSteps) {
            const std::size_t to = std::min(steps, from + WorkerChunkSteps);
            FStreams.Make(from, to);
            FWorker->Steps.store(to, std::memory_order_release);
        }
    });
}

void TOpenSslPipeline::StopKeyStreams()
{
    if (FWorker) {
        // Each block that starts a worker ends here, so no thread is still writing FBlocks when
        // the next block calls Prepare.
        FWorker->Thread.join();
        FWorker.reset();
    }
}

// One layer's OFB: out = in XOR lane `layer`'s key stream.
void TOpenSslPipeline::RunLayer(int layer, const unsigned char* nonce, const unsigned char* in, unsigned char* out,
                                std::size_t length)
{
    // EncryptBlock and DecryptBlock set FUseStreams for each block; when it is off, each layer is
    // its own serial OFB pass.
    if (!FUseStreams)
        return RunSerialLayer(nonce, in, out, length);
    if (!FWorker)
        return FStreams.Xor(layer, 0, in, out, length);
    for (std::size_t done = 0; done < length; done += XorChunk) {
        const std::size_t count = std::min(XorChunk, length - done);
        // The chunk at done = 16384 of length 16384 needs 2048 steps. Each step advances every
        // running lane, so lane `layer` is covered once that many steps are published.
        const std::size_t steps = (done + count + 15) / 16;
        while (FWorker->Steps.load(std::memory_order_acquire) < steps)
            std::this_thread::yield();
        FStreams.Xor(layer, done, in + done, out + done, count);
    }
}

// The three layers of one block, innermost first, the last one's Base64 appended to `file`.
void TOpenSslPipeline::EncryptBlock(const unsigned char* plain, std::size_t length, QByteArray& file)
{
    unsigned char nonces[Layers * NonceSize];
    TRandomStream::Instance().Read(nonces, sizeof nonces);
    // Layer k's input is the Base64 of layer k - 1's nonce and cipher text. For 100 plain bytes
    // the sizes are 100, 144 and 204, the lane counts 7, 9 and 13 (growing, as Prepare needs), and
    // the line has 284 characters.
    std::size_t sizes[Layers] = {length};
    for (int k = 1; k < Layers; ++k)
        sizes[k] = Base64Size(NonceSize + sizes[k - 1]);
    FUseStreams = FMode != TPeerKeyStreams::Serial;
    if (FUseStreams) {
        const std::uint64_t blocks[Layers] = {(sizes[0] + 15) / 16, (sizes[1] + 15) / 16, (sizes[2] + 15) / 16};
        FStreams.Prepare(blocks, nonces);
        // Started before the first layer, so a worker can run ahead of the XOR below.
        StartKeyStreams();
    }
    const unsigned char* in = plain;
    for (int k = 0; k < Layers; ++k) {
        unsigned char* cipher = Room(FBufferB, NonceSize + sizes[k]);
        std::copy_n(nonces + NonceSize * k, NonceSize, cipher);
        RunLayer(k, nonces + NonceSize * k, in, cipher + NonceSize, sizes[k]);
        const auto cipherSize = static_cast<int>(NonceSize + sizes[k]);
        if (k + 1 < Layers) {
            // One extra byte holds the NUL that EVP_EncodeBlock writes after the Base64.
            EVP_EncodeBlock(Room(FBufferA, Base64Size(NonceSize + sizes[k]) + 1), cipher, cipherSize);
            in = FBufferA.data();
        } else {
            const qsizetype start = file.size();
            // The last layer's Base64 goes straight into the file, which grows by exactly that
            // length.
            file.resize(start + static_cast<qsizetype>(Base64Size(NonceSize + sizes[k])));
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(file.data()) + start, cipher, cipherSize);
        }
    }
    StopKeyStreams();
}

QByteArray TOpenSslPipeline::Build(const QString& password, const TEntryTable& table)
{
    SetPassword(password);
    BuildRecordBytes(table, FRecordBytes);
    const QByteArray& verification = VerificationBytes();
    const auto encryptedSize = [](std::size_t bytes) {
        for (int k = 0; k < Layers; ++k)
            bytes = Base64Size(NonceSize + bytes);
        return static_cast<qsizetype>(bytes);
    };
    QByteArray file;
    // 12 is the header with its CR LF and 4 is the two line ends, so the file is allocated once.
    file.reserve(12 + encryptedSize(static_cast<std::size_t>(verification.size())) +
                 encryptedSize(FRecordBytes.size()) + 4);
    file += "[TVXfile3]\r\n";
    EncryptBlock(reinterpret_cast<const unsigned char*>(verification.data()),
                 static_cast<std::size_t>(verification.size()), file);
    file += "\r\n";
    // An empty table writes no record line, so the file ends after the verification line.
    if (!FRecordBytes.empty()) {
        EncryptBlock(reinterpret_cast<const unsigned char*>(FRecordBytes.data()), FRecordBytes.size(), file);
        file += "\r\n";
    }
    OPENSSL_cleanse(FRecordBytes.data(), FRecordBytes.size());
    return file;
}

// The nonces of the two inner layers, from the heads of the layers around them; false when a layer is too
// short to hold one.
bool TOpenSslPipeline::InnerNonces(const unsigned char* outer, std::size_t outerLength, unsigned char* nonces)
{
    unsigned char head[48], decoded[36];
    const unsigned char* body = outer;
    std::size_t bodyLength = outerLength;
    // OFB is a stream cipher, so decrypting only a prefix gives a prefix of the plain text. Each
    // round decrypts the head of layer k + 1, whose nonce the caller has already set, takes layer
    // k's nonce from it and keeps the rest as layer k's head.
    for (int k = Layers - 2; k >= 0; --k) {
        const std::size_t take = std::min<std::size_t>(bodyLength, 48) / 4 * 4;
        RunSerialLayer(nonces + NonceSize * (k + 1), body, head, take);
        const long bytes = DecodeBase64(head, take, decoded);
        // At least one group of four must follow the nonce. A 204-byte body gives 48 characters,
        // which decode to 36 bytes: a nonce plus 28 bytes. Those 28 characters decode to 21 bytes:
        // a nonce plus 13.
        if (bytes < static_cast<long>(NonceSize) + 4)
            return false;
        std::copy_n(decoded, NonceSize, nonces + NonceSize * k);
        std::copy_n(decoded + NonceSize, bytes - static_cast<long>(NonceSize), head);
        body = head;
        bodyLength = static_cast<std::size_t>(bytes) - NonceSize;
    }
    return true;
}

// Undoes the three layers of `text`: the plain bytes stay in a scratch buffer. False when nothing comes out.
bool TOpenSslPipeline::DecryptBlock(QByteArrayView text, const unsigned char*& plain, std::size_t& length)
{
    std::vector<unsigned char>* from = &FBufferA;
    std::vector<unsigned char>* to = &FBufferB;
    long bytes =
        DecodeBase64(reinterpret_cast<const unsigned char*>(text.data()), static_cast<std::size_t>(text.size()),
                     Room(*from, static_cast<std::size_t>(text.size()) / 4 * 3));
    // A line that does not decode, or holds only a nonce, yields nothing.
    if (bytes <= static_cast<long>(NonceSize))
        return false;
    unsigned char nonces[Layers * NonceSize];
    std::copy_n(from->data(), NonceSize, nonces + NonceSize * (Layers - 1));
    bool interleaved = FMode != TPeerKeyStreams::Serial;
    FUseStreams = false; // until the inner nonces are known
    if (interleaved) {
        interleaved = InnerNonces(from->data() + NonceSize, static_cast<std::size_t>(bytes) - NonceSize, nonces);
        // No layer needs more key stream than the Base64 around it can hold.
        std::uint64_t blocks[Layers];
        // These are upper bounds: an inner layer is at most three quarters of the layer around it,
        // less its nonce. A 204-byte outer body gives counts 13, 10 and 7 against the exact 13, 9
        // and 7, and the XOR reads only what each layer needs.
        std::size_t bound = static_cast<std::size_t>(bytes) - NonceSize;
        for (int k = Layers - 1; k >= 0; --k) {
            blocks[k] = (bound + 15) / 16;
            bound = bound / 4 * 3 > NonceSize ? bound / 4 * 3 - NonceSize : 0;
        }
        // When a head is too short, the streams stay off and each layer falls back to serial OFB,
        // taking its nonce from its own head.
        if (interleaved) {
            FStreams.Prepare(blocks, nonces);
            StartKeyStreams();
            FUseStreams = true;
        }
    }
    for (int k = Layers - 1; k >= 0; --k) {
        unsigned char* body = from->data() + NonceSize;
        const auto bodyLength = static_cast<std::size_t>(bytes) - NonceSize;
        if (!interleaved)
            std::copy_n(from->data(), NonceSize, nonces + NonceSize * k);
        // Decrypted in place. The lane matters only with streams; the serial path ignores it.
        RunLayer(interleaved ? k : 0, nonces + NonceSize * k, body, body, bodyLength);
        if (k == 0) {
            // `plain` points into FBufferA or FBufferB and stays valid until the next block is
            // encrypted or decrypted.
            plain = body;
            length = bodyLength;
            break;
        }
        bytes = DecodeBase64(body, bodyLength, Room(*to, bodyLength / 4 * 3));
        std::swap(from, to);
        if (bytes <= static_cast<long>(NonceSize)) {
            StopKeyStreams();
            return false;
        }
    }
    StopKeyStreams();
    return true;
}

bool TOpenSslPipeline::Load(const QByteArray& bytes, const QString& password, TEntryTable& table)
{
    // The lines without their CR, as views into the file's bytes.
    QByteArrayView lines[3];
    qsizetype start = 0;
    // At most three lines are read: header, verification and records. Further lines are ignored,
    // and missing ones leave their views empty.
    for (QByteArrayView& line : lines) {
        if (start >= bytes.size())
            break;
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        line = QByteArrayView(bytes).sliced(start, stop - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end < 0 ? bytes.size() : end + 1;
    }
    if (lines[0] != "[TVXfile3]")
        return false;
    SetPassword(password);
    const unsigned char* plain = nullptr;
    std::size_t length = 0;
    // A wrong password decrypts the verification block to other bytes, so this comparison is the
    // password check.
    if (!DecryptBlock(lines[1], plain, length) ||
        QByteArrayView(plain, static_cast<qsizetype>(length)) != QByteArrayView(VerificationBytes()))
        return false;
    QList<TEntry> records;
    // A record line that is empty or yields nothing leaves `records` empty, and the table is then
    // loaded with no entries.
    if (!lines[2].isEmpty() && DecryptBlock(lines[2], plain, length)) {
        const bool withinLimit = ParseRecordBytes(QByteArrayView(plain, static_cast<qsizetype>(length)), records);
        OPENSSL_cleanse(const_cast<unsigned char*>(plain), length);
        if (!withinLimit)
            return false;
    }
    // The table is replaced only after both blocks have been read and the records are within the
    // limit.
    table.Clear();
    for (const TEntry& record : records)
        table.Append(record);
    table.CurrentEntry = 1;
    return true;
}

// --- Three messages ---

TOpenSslMessages::TOpenSslMessages(const unsigned char* key) : FOfb(EVP_CIPHER_CTX_new())
{
    // The key goes into both the OFB context and the interleaved streams, because Encrypt takes
    // its mode per call.
    Check(EVP_EncryptInit_ex(FOfb, EVP_aes_256_ofb(), nullptr, key, nullptr), "EVP_EncryptInit_ex");
    FStreams.SetKey(key);
}

TOpenSslMessages::~TOpenSslMessages()
{
    EVP_CIPHER_CTX_free(FOfb);
}

void TOpenSslMessages::Encrypt(TPeerKeyStreams mode, const unsigned char* nonces, std::span<const std::uint8_t> plain,
                               std::span<std::vector<std::uint8_t>, 3> out)
{
    // Each message is its nonce followed by the plain text encrypted under it, so it is 8 bytes
    // longer than the plain text.
    for (int k = 0; k < 3; ++k) {
        out[k].resize(NonceSize + plain.size());
        std::copy_n(nonces + NonceSize * k, NonceSize, out[k].data());
    }
    if (mode == TPeerKeyStreams::Serial) {
        for (int k = 0; k < 3; ++k) {
            unsigned char iv[16] = {};
            std::copy_n(nonces + NonceSize * k, NonceSize, iv);
            int written = 0;
            Check(EVP_EncryptInit_ex(FOfb, nullptr, nullptr, nullptr, iv), "EVP_EncryptInit_ex");
            Check(EVP_EncryptUpdate(FOfb, out[k].data() + NonceSize, &written, plain.data(),
                                    static_cast<int>(plain.size())),
                  "EVP_EncryptUpdate");
        }
        return;
    }
    const std::uint64_t blocks = (plain.size() + 15) / 16;
    // Equal lane counts meet Prepare's order. All three streams are made on this thread in one
    // pass, and then each is XORed with the same plain text.
    const std::uint64_t counts[3] = {blocks, blocks, blocks};
    FStreams.Prepare(counts, nonces);
    FStreams.Make(0, FStreams.Steps());
    for (int k = 0; k < 3; ++k)
        FStreams.Xor(k, 0, plain.data(), out[k].data() + NonceSize, plain.size());
}
