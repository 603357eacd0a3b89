/*
 * Turns a block cipher and a chaining model into a cipher over byte strings of any length. A
 * configured adapter from Parameterize starts per-message workers that append to a caller's
 * buffer. Their shared base holds partial input, sends whole blocks through a link made on first
 * use, and at Finish emits the tail and resets. The encryptor writes a random nonce that starts
 * the IV, and the decryptor reads it back first.
 */
#include "cipher/StreamToBlock.h"

#include "cipher/RandomStream.h"

#include <algorithm>
#include <array>
#include <cstring>

// --- TStreamToBlock_Adapter ---

std::unique_ptr<TSymetricKey> TStreamToBlock_Adapter::GenerateKey(std::span<const std::uint8_t> Seed) const
{
    return FBlockCipher ? FBlockCipher->GenerateKey(Seed) : nullptr;
}

std::unique_ptr<IStreamCipher> TStreamToBlock_Adapter::Parameterize(const IBlockCipherSelector& Params) const
{
    // An adapter already holding both a cipher and a mode gives no further copy.
    if (FBlockCipher && FChaining)
        return nullptr;
    return std::make_unique<TStreamToBlock_Adapter>(Params.GetBlockCipher(), Params.GetChainMode());
}

std::unique_ptr<IStreamEncryptor> TStreamToBlock_Adapter::Start_Encrypt(const TSymetricKey& Key,
                                                                        TBytes& CipherText) const
{
    // Dereferences both pointers, so only an adapter configured by Parameterize can start a run.
    return std::make_unique<TNoncibleEncryptor>(*FBlockCipher, *FChaining, Key, CipherText);
}

std::unique_ptr<IStreamDecryptor> TStreamToBlock_Adapter::Start_Decrypt(const TSymetricKey& Key,
                                                                        TBytes& PlainText) const
{
    return std::make_unique<TNoncibleDecryptor>(*FBlockCipher, *FChaining, Key, PlainText);
}

// --- TEncryptorDecryptor ---

TEncryptorDecryptor::TEncryptorDecryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining,
                                         const TSymetricKey& Key, TBytes& Emission, bool isEncrypting)
    : FBlockLen(static_cast<std::size_t>(BlockCipher.BlockSize() / 8)), FIVSeedLen(std::min<std::size_t>(FBlockLen, 8)),
      FEmissionStream(Emission), FChaining(Chaining), FCodec(BlockCipher.MakeBlockCodec(Key)), FEmitBuffer(FBlockLen),
      FBuffer(FBlockLen), FisEncrypting(isEncrypting)
{
    // A 128-bit block gives FBlockLen 16 and FIVSeedLen 8; a 32-bit block gives 4 and 4.
    FIV.reserve(FBlockLen);
}

TEncryptorDecryptor::~TEncryptorDecryptor()
{
    // The link is made from the codec, so it goes before the codec is burnt.
    FChainState.reset();
    FCodec->Burn();
}

TBlockChainLink& TEncryptorDecryptor::Link()
{
    // Made lazily: Process only reaches here with data left, by which time FIV holds the whole
    // nonce padded to the block length.
    if (!FChainState)
        FChainState = FChaining.Make_Link(*FCodec, FIV);
    return *FChainState;
}

void TEncryptorDecryptor::EmitBlocks(const std::uint8_t* Data, std::size_t Blocks)
{
    const std::size_t start = FEmissionStream.size();
    FEmissionStream.resize(start + Blocks * FBlockLen);
    Link().XorKeyStream(Data, FEmissionStream.data() + start, Blocks);
}

void TEncryptorDecryptor::EmitBlock(const std::uint8_t* Data, std::size_t Count)
{
    Link();
    // The key-stream block lands in FEmitBuffer; the data is XORed in here.
    if (FisEncrypting)
        FChainState->Encrypt_Block(Data, FEmitBuffer.data());
    else
        FChainState->Decrypt_Block(FEmitBuffer.data(), Data);
    // Only Count bytes are used: with a 16-byte block and 5 bytes left, 5 key-stream bytes are
    // XORed and appended and the other 11 are dropped.
    for (std::size_t i = 0; i < Count; ++i)
        FEmitBuffer[i] ^= Data[i];
    FEmissionStream.insert(FEmissionStream.end(), FEmitBuffer.begin(),
                           FEmitBuffer.begin() + static_cast<std::ptrdiff_t>(Count));
}

void TEncryptorDecryptor::Process(std::span<const std::uint8_t> Data)
{
    FDataCount += Data.size();
    while (!Data.empty()) {
        // With a 16-byte block and an empty buffer, 40 bytes send 2 blocks out here and leave 8 in
        // FBuffer; a following 10 bytes top it up with 8, emit it and buffer 2.
        if (FLenBuffer == 0 && Data.size() >= FBlockLen) {
            // Every whole block at once, straight from the input into the output.
            const std::size_t blocks = Data.size() / FBlockLen;
            EmitBlocks(Data.data(), blocks);
            Data = Data.subspan(blocks * FBlockLen);
            continue;
        }
        const std::size_t take = std::min(FBlockLen - FLenBuffer, Data.size());
        std::memcpy(FBuffer.data() + FLenBuffer, Data.data(), take);
        FLenBuffer += take;
        Data = Data.subspan(take);
        if (FLenBuffer == FBlockLen) {
            EmitBlocks(FBuffer.data(), 1);
            FLenBuffer = 0;
        }
    }
}

void TEncryptorDecryptor::Finish()
{
    if (FLenBuffer > 0)
        EmitBlock(FBuffer.data(), FLenBuffer);
    // Dropping the link and zeroing FDataCount make the next message start with a new nonce and a
    // new link.
    FChainState.reset();
    SecureWipe(FEmitBuffer.data(), FEmitBuffer.size());
    SecureWipe(FBuffer.data(), FBuffer.size());
    SecureWipe(FIV);
    FLenBuffer = 0;
    FDataCount = 0;
}

// --- TNoncibleEncryptor ---

TNoncibleEncryptor::TNoncibleEncryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining,
                                       const TSymetricKey& Key, TBytes& CipherText)
    : TEncryptorDecryptor(BlockCipher, Chaining, Key, CipherText, true)
{
}

void TNoncibleEncryptor::Encrypt(std::span<const std::uint8_t> Plaintext)
{
    if (Plaintext.empty())
        return;
    if (FDataCount == 0) {
        // The first data of the message: a fresh nonce, written in the clear, starts the IV.
        std::array<std::uint8_t, 8> nonce;
        // Only FIVSeedLen of the 8 array bytes are filled and used.
        TRandomStream::Instance().Read(nonce.data(), FIVSeedLen);
        FIV.assign(nonce.begin(), nonce.begin() + static_cast<std::ptrdiff_t>(FIVSeedLen));
        // For a 16-byte block the IV is 8 nonce bytes then 8 zeros.
        FIV.resize(FBlockLen, 0);
        FEmissionStream.insert(FEmissionStream.end(), nonce.begin(),
                               nonce.begin() + static_cast<std::ptrdiff_t>(FIVSeedLen));
    }
    Process(Plaintext);
}

void TNoncibleEncryptor::End_Encrypt()
{
    Finish();
}

// --- TNoncibleDecryptor ---

TNoncibleDecryptor::TNoncibleDecryptor(const IBlockCipher& BlockCipher, const IBlockChainingModel& Chaining,
                                       const TSymetricKey& Key, TBytes& PlainText)
    : TEncryptorDecryptor(BlockCipher, Chaining, Key, PlainText, false), FNonceMissing(FIVSeedLen)
{
}

void TNoncibleDecryptor::Decrypt(std::span<const std::uint8_t> Ciphertext)
{
    if (FNonceMissing > 0) {
        // A nonce split over calls is gathered: with 8 nonce bytes, calls of 3 and then 10 bytes
        // add 3 and then 5 to FIV, and the last 5 go to Process.
        const std::size_t take = std::min(FNonceMissing, Ciphertext.size());
        FIV.insert(FIV.end(), Ciphertext.begin(), Ciphertext.begin() + static_cast<std::ptrdiff_t>(take));
        FNonceMissing -= take;
        Ciphertext = Ciphertext.subspan(take);
        if (FNonceMissing == 0)
            FIV.resize(FBlockLen, 0);
    }
    // Gets an empty span while the nonce is incomplete, which emits nothing and makes no link.
    Process(Ciphertext);
}

void TNoncibleDecryptor::End_Decrypt()
{
    Finish();
    // Set after Finish so the decryptor reads a fresh nonce at the start of the next message.
    FNonceMissing = FIVSeedLen;
}
