#pragma once

// The stream adapter: a block cipher and a key-stream chaining model (OFB) made into a cipher over
// byte strings of any length. Every message starts with a fresh 8-byte nonce written in the clear;
// the IV is the nonce followed by zero bytes. An empty message gives no bytes at all.

#include "cipher/Algorithms.h"

class TStreamToBlock_Adapter : public IStreamCipher
{
public:
    // The registry's instance has neither block cipher nor chaining model; Parameterize configures a copy.
    TStreamToBlock_Adapter() = default;
    TStreamToBlock_Adapter(const IBlockCipher* BlockCipher, const IBlockChainingModel* Chaining)
        : FBlockCipher(BlockCipher), FChaining(Chaining)
    {
    }

    std::string DisplayName() const override { return "Block-to-Stream Adapter"; }
    std::string ProgId() const override { return "native.StreamToBlock"; }
    TAlgorithmicFeatureSet Features() const override
    {
        return afStar | afOpenSourceSoftware | afBlockAdapter | afDoesNotNeedSalt;
    }
    std::unique_ptr<TSymetricKey> GenerateKey(std::span<const std::uint8_t> Seed) const override;
    int SeedByteSize() const override { return FBlockCipher ? FBlockCipher->SeedByteSize() : -1; }
    std::unique_ptr<IStreamCipher> Parameterize(const IBlockCipherSelector& Params) const override;
    std::unique_ptr<IStreamEncryptor> Start_Encrypt(const TSymetricKey& Key, TBytes& CipherText) const override;
    std::unique_ptr<IStreamDecryptor> Start_Decrypt(const TSymetricKey& Key, TBytes& PlainText) const override;
    const IBlockCipher* BlockCipher() const { return FBlockCipher; }
    const IBlockChainingModel* ChainingModel() const { return FChaining; }

private:
    const IBlockCipher* FBlockCipher = nullptr;
    const IBlockChainingModel* FChaining = nullptr;
};

// What the encryptor and decryptor share: collecting input into blocks and emitting them.
class TEncryptorDecryptor
{
protected:
    TEncryptorDecryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining, const TSymetricKey& Key,
                        TBytes& Emission, bool isEncrypting);
    ~TEncryptorDecryptor();

    // Message bytes: whole blocks go out at once, a partial block waits in FBuffer.
    void Process(std::span<const std::uint8_t> Data);
    // Emits the partial last block, cutting the key stream to its length, and readies the next message.
    void Finish();

    std::size_t FBlockLen;
    std::size_t FIVSeedLen; // nonce bytes in the IV and in the output: min(block length, 8)
    TBytes FIV;
    std::uint64_t FDataCount = 0; // message bytes, nonce excluded
    TBytes& FEmissionStream;

private:
    TBlockChainLink& Link();
    // Whole blocks, in one call to the chaining link.
    void EmitBlocks(const std::uint8_t* Data, std::size_t Blocks);
    void EmitBlock(const std::uint8_t* Data, std::size_t Count);

    const IBlockChainingModel& FChaining;
    std::unique_ptr<IBlockCodec> FCodec;
    TBytes FEmitBuffer;
    TBytes FBuffer;
    std::size_t FLenBuffer = 0;
    std::unique_ptr<TBlockChainLink> FChainState; // made on first need
    bool FisEncrypting;
};

class TNoncibleEncryptor : public IStreamEncryptor, private TEncryptorDecryptor
{
public:
    TNoncibleEncryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining, const TSymetricKey& Key,
                       TBytes& CipherText);
    void Encrypt(std::span<const std::uint8_t> Plaintext) override;
    void End_Encrypt() override;
};

class TNoncibleDecryptor : public IStreamDecryptor, private TEncryptorDecryptor
{
public:
    TNoncibleDecryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining, const TSymetricKey& Key,
                       TBytes& PlainText);
    // The nonce may arrive split over several calls; with 8 bytes or fewer in all, nothing comes out.
    void Decrypt(std::span<const std::uint8_t> Ciphertext) override;
    void End_Decrypt() override;

private:
    std::size_t FNonceMissing; // nonce bytes still to be read
};
