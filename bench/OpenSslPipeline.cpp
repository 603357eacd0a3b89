#include "OpenSslPipeline.h"

#include "dbfile/DbFormat.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using TKey = std::array<unsigned char, 32>;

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
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = digest[i % length];
    OPENSSL_cleanse(digest, sizeof digest);
    return key;
}

class TOfb
{
public:
    explicit TOfb(const TKey& key) : FContext(EVP_CIPHER_CTX_new())
    {
        if (EVP_EncryptInit_ex(FContext, EVP_aes_256_ofb(), nullptr, key.data(), nullptr) != 1)
            throw std::runtime_error("EVP_EncryptInit_ex");
    }
    ~TOfb() { EVP_CIPHER_CTX_free(FContext); }
    TOfb(const TOfb&) = delete;
    TOfb& operator=(const TOfb&) = delete;

    // Data XOR the key stream of IV = nonce followed by eight zero bytes.
    void Run(const unsigned char* nonce, const unsigned char* in, unsigned char* out, qsizetype length)
    {
        unsigned char iv[16] = {};
        std::copy(nonce, nonce + 8, iv);
        int written = 0;
        if (EVP_EncryptInit_ex(FContext, nullptr, nullptr, nullptr, iv) != 1 ||
            EVP_EncryptUpdate(FContext, out, &written, in, static_cast<int>(length)) != 1)
            throw std::runtime_error("EVP_EncryptUpdate");
    }

private:
    EVP_CIPHER_CTX* FContext;
};

// Base64 of nonce + cipher bytes; the empty text stays empty.
QByteArray Encrypt(TOfb& ofb, const QByteArray& plain, std::uint64_t& nonceState)
{
    if (plain.isEmpty())
        return {};
    QByteArray cipher(8 + plain.size(), Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(cipher.data());
    nonceState = nonceState * 6364136223846793005u + 1;
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(nonceState >> (8 * i));
    ofb.Run(bytes, reinterpret_cast<const unsigned char*>(plain.data()), bytes + 8, plain.size());
    QByteArray text(4 * ((cipher.size() + 2) / 3) + 1, Qt::Uninitialized);
    text.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(cipher.size())));
    return text;
}

// Whole groups of four only, as our reader takes them; 8 bytes or fewer hold no text.
QByteArray Decrypt(TOfb& ofb, const QByteArray& text)
{
    const qsizetype usable = text.size() / 4 * 4;
    if (usable == 0)
        return {};
    QByteArray cipher(usable / 4 * 3, Qt::Uninitialized);
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(cipher.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(usable));
    if (decoded < 0)
        return {};
    const qsizetype length = decoded - (text[usable - 1] == '=') - (text[usable - 2] == '=') - 8;
    if (length <= 0)
        return {};
    QByteArray plain(length, Qt::Uninitialized);
    const auto* bytes = reinterpret_cast<const unsigned char*>(cipher.constData());
    ofb.Run(bytes, bytes + 8, reinterpret_cast<unsigned char*>(plain.data()), length);
    return plain;
}

QByteArray EncryptThreeTimes(TOfb& ofb, QByteArray text, std::uint64_t& nonceState)
{
    for (int round = 0; round < 3; ++round) {
        QByteArray next = Encrypt(ofb, text, nonceState);
        OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()));
        text = std::move(next);
    }
    return text;
}

QByteArray DecryptThreeTimes(TOfb& ofb, QByteArray text)
{
    for (int round = 0; round < 3; ++round)
        text = Decrypt(ofb, text);
    return text;
}

} // namespace

QByteArray BuildOpenSslDatabaseBytes(const QString& password, const TEntryTable& table)
{
    static std::uint64_t nonceState = 0x0123456789ABCDEFu;
    TKey key = DeriveKey(password);
    TOfb ofb(key);
    OPENSSL_cleanse(key.data(), key.size());
    // The record bytes as ours makes them: the peer stands in for the cipher and Base64, not the format.
    std::string recordBytes;
    BuildRecordBytes(table, recordBytes);
    const QByteArray entryBlock =
        EncryptThreeTimes(ofb, QByteArray(recordBytes.data(), static_cast<qsizetype>(recordBytes.size())), nonceState);
    OPENSSL_cleanse(recordBytes.data(), recordBytes.size());
    QByteArray file = QByteArrayLiteral("[TVXfile3]\r\n");
    file += EncryptThreeTimes(ofb, ToAnsiBytes(VerificationText.toString()), nonceState);
    file += "\r\n";
    if (!entryBlock.isEmpty())
        file += entryBlock + "\r\n";
    return file;
}

bool LoadOpenSslDatabaseBytes(const QByteArray& bytes, const QString& password, TEntryTable& table)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.size() < 2 || lines[0] != "[TVXfile3]")
        return false;
    lines.resize(std::max<qsizetype>(lines.size(), 3)); // no third line for an empty table
    TKey key = DeriveKey(password);
    TOfb ofb(key);
    OPENSSL_cleanse(key.data(), key.size());
    if (DecryptThreeTimes(ofb, lines[1]) != ToAnsiBytes(VerificationText.toString()))
        return false;
    QByteArray plain = DecryptThreeTimes(ofb, lines[2]);
    QList<TEntry> records;
    const bool withinLimit = ParseRecordBytes(plain, records);
    OPENSSL_cleanse(plain.data(), static_cast<std::size_t>(plain.size()));
    if (!withinLimit)
        return false;
    table.Clear();
    for (const TEntry& record : records)
        table.Append(record);
    table.CurrentEntry = 1;
    return true;
}
