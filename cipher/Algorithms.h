#pragma once

// The small abstract bases of the cipher's algorithms: what the registry holds and the engine drives.

#include "cipher/SecureWipe.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Algorithm feature flags (a set is their bitwise or).
enum TAlgorithmicFeature : std::uint32_t
{
    afStar = 1u << 0,
    afOpenSourceSoftware = 1u << 1,
    afCryptographicallyWeak = 1u << 2,
    afDisplayNameOnKeySize = 1u << 3,
    afNotImplementedYet = 1u << 4, // the engine refuses the algorithm
    afBlockAdapter = 1u << 5,      // a stream cipher that needs a block cipher and a chaining model
    afCompressor = 1u << 6,
    afConverter = 1u << 7,
    afDoesNotNeedSalt = 1u << 8,
    afAsymetric = 1u << 9,
};
using TAlgorithmicFeatureSet = std::uint32_t;

class ICryptoAlgorithm
{
public:
    virtual ~ICryptoAlgorithm() = default;
    virtual std::string DisplayName() const = 0;
    virtual std::string ProgId() const = 0;
    virtual TAlgorithmicFeatureSet Features() const = 0;
};

// --- Hashes ---

// The compression state of one hash run.
class IHasher
{
public:
    virtual ~IHasher() = default;
    // Compresses one block of UpdateSize / 8 bytes.
    virtual void Update(const std::uint8_t* Block) = 0;
    // Pads and compresses the last, partial block (shorter than one block) and writes the digest.
    virtual void End(std::span<const std::uint8_t> PartBlock, std::span<std::uint8_t> Digest) = 0;
    virtual void Burn() = 0;
};

class IHashDsc : public ICryptoAlgorithm
{
public:
    virtual int DigestSize() const = 0; // bits
    virtual int UpdateSize() const = 0; // bits
    virtual std::unique_ptr<IHasher> MakeHasher() const = 0;
    virtual std::string SelfTest_Input() const = 0;
    virtual std::string SelfTest_Output() const = 0; // upper-case hex in groups of eight
};

// --- Block ciphers ---

class TSymetricKey
{
public:
    virtual ~TSymetricKey() = default;
    virtual void Burn() = 0;
};

// One block transform bound to one key. Decrypt_Block reads the cipher block and writes the plain one.
class IBlockCodec
{
public:
    virtual ~IBlockCodec() = default;
    virtual void Encrypt_Block(const std::uint8_t* Plaintext, std::uint8_t* Ciphertext) = 0;
    virtual void Decrypt_Block(std::uint8_t* Plaintext, const std::uint8_t* Ciphertext) = 0;
    virtual void Burn() = 0;
    // Output feedback over whole blocks: for each, CV = E(CV), then Out = In XOR CV (In and Out may be
    // the same). One call for a run of blocks, so the codec can keep its key at hand across them.
    virtual void Encrypt_OFB(std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) = 0;
};

class IBlockCipher : public ICryptoAlgorithm
{
public:
    // Makes a key from the first SeedByteSize() bytes of Seed.
    virtual std::unique_ptr<TSymetricKey> GenerateKey(std::span<const std::uint8_t> Seed) const = 0;
    virtual int BlockSize() const = 0; // bits
    virtual int KeySize() const = 0;   // bits
    virtual int SeedByteSize() const = 0;
    virtual std::unique_ptr<IBlockCodec> MakeBlockCodec(const TSymetricKey& Key) const = 0;
    virtual std::string SelfTest_Key() const = 0; // lower-case hex
    virtual std::string SelfTest_Plaintext() const = 0;
    virtual std::string SelfTest_Ciphertext() const = 0;
};

// --- Chaining ---

// The chaining state of one message. The chaining models here yield a key stream (OFB): each call
// writes the next key-stream block, and the encryptor or decryptor XORs the data into it.
class TBlockChainLink
{
public:
    TBlockChainLink(IBlockCodec& Cipher, std::span<const std::uint8_t> IV) : FCV(IV.begin(), IV.end()), FCipher(Cipher)
    {
    }
    virtual ~TBlockChainLink() { Burn(); }
    virtual void Burn() { SecureWipe(FCV.data(), FCV.size()); }
    virtual void Encrypt_Block(const std::uint8_t* Plaintext, std::uint8_t* Ciphertext) = 0;
    virtual void Decrypt_Block(std::uint8_t* Plaintext, const std::uint8_t* Ciphertext) = 0;
    // Whole blocks in one call: Out = In XOR the next Blocks key-stream blocks (In and Out may be the same).
    virtual void XorKeyStream(const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) = 0;

protected:
    TBytes FCV; // the chaining register, one block
    IBlockCodec& FCipher;
};

class IBlockChainingModel : public ICryptoAlgorithm
{
public:
    virtual std::unique_ptr<TBlockChainLink> Make_Link(IBlockCodec& Cipher, std::span<const std::uint8_t> IV) const = 0;
};

// --- Stream ciphers ---

class IStreamEncryptor
{
public:
    virtual ~IStreamEncryptor() = default;
    virtual void Encrypt(std::span<const std::uint8_t> Plaintext) = 0;
    // Flushes the rest and readies the object for the next message under the same key.
    virtual void End_Encrypt() = 0;
};

class IStreamDecryptor
{
public:
    virtual ~IStreamDecryptor() = default;
    virtual void Decrypt(std::span<const std::uint8_t> Ciphertext) = 0;
    virtual void End_Decrypt() = 0;
};

// What a stream adapter asks its parameter source (the codec engine) for.
class IBlockCipherSelector
{
public:
    virtual ~IBlockCipherSelector() = default;
    virtual const IBlockCipher* GetBlockCipher() const = 0;
    virtual const IBlockChainingModel* GetChainMode() const = 0;
};

class IStreamCipher : public ICryptoAlgorithm
{
public:
    // Null when the cipher cannot make a key (an adapter without a block cipher).
    virtual std::unique_ptr<TSymetricKey> GenerateKey(std::span<const std::uint8_t> Seed) const = 0;
    virtual int SeedByteSize() const = 0; // -1 when unknown
    // A configured copy, or null when this cipher needs none (then it serves itself).
    virtual std::unique_ptr<IStreamCipher> Parameterize(const IBlockCipherSelector& Params) const = 0;
    // The output buffer is appended to and must outlive the encryptor or decryptor.
    virtual std::unique_ptr<IStreamEncryptor> Start_Encrypt(const TSymetricKey& Key, TBytes& CipherText) const = 0;
    virtual std::unique_ptr<IStreamDecryptor> Start_Decrypt(const TSymetricKey& Key, TBytes& PlainText) const = 0;
};
