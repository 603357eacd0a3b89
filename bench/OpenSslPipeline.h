#pragma once

// The peer of our database file code: the same file format, with OpenSSL's SHA-1, AES-256 and Base64 in
// place of our cipher. Record text and code page conversion are shared with ours, so a comparison shows
// what our cipher layer costs. The nonces come from our nonce source in our order (block after block,
// innermost layer first), so with the same seed both write the same bytes.
#include "store/Entries.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// How the peer makes the key streams of a block's three layers.
enum class TPeerKeyStreams
{
    Serial,      // one EVP AES-256-OFB run per layer, over the data in place
    Interleaved, // the three OFB registers in one 48-byte buffer, one AES-256-ECB update per step
    Worker,      // as Interleaved, on a second thread a little ahead of the XOR and Base64 work
};

// The one-core peer: interleaved. Against serial runs on this project's two-core AES-NI machine it took
// 0.45 of their time for three 1 MiB streams, 0.72 for a 10000-entry save and 0.86 for its load (medians
// of paired rounds; bench_core's "OpenSSL ... interleaved / serial" figures measure it again each run).
inline constexpr TPeerKeyStreams OneCorePeer = TPeerKeyStreams::Interleaved;

// OpenSSL's three interleaved OFB key streams, block i of lane k at 48 * i + 16 * k of one buffer, so
// that each step is one ECB update from the step before. Lanes are ordered shortest first: the lanes
// still running are always the last ones.
class TOpenSslKeyStreams
{
public:
    TOpenSslKeyStreams();
    ~TOpenSslKeyStreams();
    TOpenSslKeyStreams(const TOpenSslKeyStreams&) = delete;
    TOpenSslKeyStreams& operator=(const TOpenSslKeyStreams&) = delete;

    void SetKey(const unsigned char* key);
    // Three lanes of blockCounts[k] blocks (ascending), lane k starting from IV nonce k + eight zeros.
    void Prepare(const std::uint64_t* blockCounts, const unsigned char* nonces);
    // Makes steps [from, to) of every lane still running there.
    void Make(std::size_t from, std::size_t to);
    std::size_t Steps() const { return FSteps; }
    // out = in XOR lane k's key stream from byte `from` (a multiple of 16) on.
    void Xor(int lane, std::size_t from, const unsigned char* in, unsigned char* out, std::size_t length) const;

private:
    EVP_CIPHER_CTX* FContext;
    std::vector<unsigned char> FBlocks;
    std::uint64_t FLaneBlocks[3] = {};
    unsigned char FRegisters[48] = {};
    std::size_t FSteps = 0;
};

// The peer with its buffers, reused from call to call.
class TOpenSslPipeline
{
public:
    explicit TOpenSslPipeline(TPeerKeyStreams mode);
    ~TOpenSslPipeline();
    TOpenSslPipeline(const TOpenSslPipeline&) = delete;
    TOpenSslPipeline& operator=(const TOpenSslPipeline&) = delete;

    // The bytes of a database file holding positions 1..EntryCount of `table`.
    QByteArray Build(const QString& password, const TEntryTable& table);
    // Reads such bytes back into `table`; false when the file is not valid or the password is wrong.
    bool Load(const QByteArray& bytes, const QString& password, TEntryTable& table);

private:
    struct TWorker;

    void SetPassword(const QString& password);
    void EncryptBlock(const unsigned char* plain, std::size_t length, QByteArray& file);
    bool InnerNonces(const unsigned char* outer, std::size_t outerLength, unsigned char* nonces);
    bool DecryptBlock(QByteArrayView text, const unsigned char*& plain, std::size_t& length);
    void StartKeyStreams();
    void StopKeyStreams();
    void RunLayer(int layer, const unsigned char* nonce, const unsigned char* in, unsigned char* out,
                  std::size_t length);
    void RunSerialLayer(const unsigned char* nonce, const unsigned char* in, unsigned char* out, std::size_t length);

    TPeerKeyStreams FMode;
    bool FUseStreams = false; // this block's layers XOR with FStreams
    EVP_CIPHER_CTX* FOfb;
    TOpenSslKeyStreams FStreams;
    std::string FRecordBytes;
    std::vector<unsigned char> FBufferA, FBufferB;
    std::unique_ptr<TWorker> FWorker;
};

// Three messages of one length through OpenSSL's AES-256-OFB under one key, each nonce + cipher bytes.
class TOpenSslMessages
{
public:
    explicit TOpenSslMessages(const unsigned char* key);
    ~TOpenSslMessages();
    TOpenSslMessages(const TOpenSslMessages&) = delete;
    TOpenSslMessages& operator=(const TOpenSslMessages&) = delete;

    // Serial or Interleaved; out[k] receives nonce k and the cipher bytes.
    void Encrypt(TPeerKeyStreams mode, const unsigned char* nonces, std::span<const std::uint8_t> plain,
                 std::span<std::vector<std::uint8_t>, 3> out);

private:
    EVP_CIPHER_CTX* FOfb;
    TOpenSslKeyStreams FStreams;
};
