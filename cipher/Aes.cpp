/*
 * Implements AES from constant tables computed at compile time, a portable table-driven set of
 * block functions, and the TAESKey and TAES classes. The S-boxes come from GF(2^8) arithmetic, and
 * Te and Td fold the S-box and the column mixing into one lookup per byte. TAESKey expands its
 * seed into the encryption schedule when constructed and builds the decryption schedule only when
 * it is first asked for. The block functions read those schedules; SelectedAESFunctions picks the
 * hardware set when HardwareAESFunctions returns one and the portable set otherwise, and TAES
 * hands its set to each block codec it makes.
 */
#include "cipher/Aes.h"

#include "cipher/CodecError.h"

#include <cstring>

namespace {

// --- Constant tables, all built at compile time ---

constexpr std::uint8_t XTime(std::uint8_t x)
{
    // Multiplies by x: shift left and, when the top bit falls out, reduce by 0x1B. 0x57 gives
    // 0xAE; 0x80 gives 0x1B.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    // Shift and add: each set bit of b adds the current a, and a is doubled at every step. Mul(3,
    // 3): bit 0 adds 3, a becomes 6, bit 1 adds 6, so 3 ^ 6 = 5.
    for (; b != 0; b >>= 1, a = XTime(a))
        if (b & 1)
            product ^= a;
    return product;
}

constexpr std::uint8_t Rotl8(std::uint8_t x, int n)
{
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// The FIPS-197 S-box: multiplicative inverse followed by the affine transform.
constexpr std::array<std::uint8_t, 256> SBox = [] {
    std::array<std::uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t inverse = 0;
        // A brute-force search for the inverse; x = 0 has none, keeps 0, and so maps to 0x63.
        for (int y = 1; y < 256 && x != 0; ++y)
            if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1)
                inverse = static_cast<std::uint8_t>(y);
        box[x] = static_cast<std::uint8_t>(inverse ^ Rotl8(inverse, 1) ^ Rotl8(inverse, 2) ^ Rotl8(inverse, 3) ^
                                           Rotl8(inverse, 4) ^ 0x63);
    }
    return box;
}();

constexpr std::array<std::uint8_t, 256> InvSBox = [] {
    std::array<std::uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x)
        box[SBox[x]] = static_cast<std::uint8_t>(x);
    return box;
}();

constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // Byte 0 is the low byte, so Load and Store keep a column's bytes in memory order whatever the
    // host's byte order.
    return std::uint32_t{b0} | std::uint32_t{b1} << 8 | std::uint32_t{b2} << 16 | std::uint32_t{b3} << 24;
}

constexpr std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

using TTable = std::array<std::array<std::uint32_t, 256>, 4>;

// Te[r][x]: the column a byte x in row r adds after SubBytes and MixColumns (rows 02 03 01 01 ...).
constexpr TTable Te = [] {
    TTable t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = SBox[x];
        // Byte i of the word is row i of the mixing column 02 01 01 03 times s; rotating by 8r
        // moves that column down r rows for a byte entering at row r.
        t[0][x] = Word(Mul(s, 2), s, s, Mul(s, 3));
        for (int r = 1; r < 4; ++r)
            t[r][x] = Rotl(t[0][x], 8 * r);
    }
    return t;
}();

// Td[r][x]: the same after InvSubBytes and InvMixColumns (rows 0e 0b 0d 09 ...).
constexpr TTable Td = [] {
    TTable t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = InvSBox[x];
        // In row order the word is 0e 09 0d 0b times the inverse S-box value.
        t[0][x] = Word(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11));
        for (int r = 1; r < 4; ++r)
            t[r][x] = Rotl(t[0][x], 8 * r);
    }
    return t;
}();

// Successive powers of x: doubling 0x80 wraps to 0x1B, then 0x36. Ten are enough, since the
// largest index reached is 9 for 128-bit keys.
constexpr std::array<std::uint8_t, 10> RoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

constexpr std::uint8_t Byte(std::uint32_t word, int row)
{
    return static_cast<std::uint8_t>(word >> (8 * row));
}

std::uint32_t SubWord(std::uint32_t x)
{
    return Word(SBox[Byte(x, 0)], SBox[Byte(x, 1)], SBox[Byte(x, 2)], SBox[Byte(x, 3)]);
}

std::uint32_t InvMixColumn(std::uint32_t x)
{
    // Td applies InvSubBytes first; the S-box undoes it.
    return Td[0][SBox[Byte(x, 0)]] ^ Td[1][SBox[Byte(x, 1)]] ^ Td[2][SBox[Byte(x, 2)]] ^ Td[3][SBox[Byte(x, 3)]];
}

std::uint32_t Load(const std::uint8_t* p)
{
    return Word(p[0], p[1], p[2], p[3]);
}

void Store(std::uint32_t x, std::uint8_t* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = Byte(x, i);
}

// --- The portable block functions ---

// One column of a full round: row r comes from column c + r (ShiftRows) when enciphering, c - r when
// deciphering; the caller passes the columns in that order.
std::uint32_t Column(const TTable& table, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     std::uint32_t roundKey)
{
    // The four lookups do SubBytes and MixColumns, and the choice of which word each row's byte
    // comes from does ShiftRows.
    return table[0][Byte(a, 0)] ^ table[1][Byte(b, 1)] ^ table[2][Byte(c, 2)] ^ table[3][Byte(d, 3)] ^ roundKey;
}

std::uint32_t LastColumn(const std::array<std::uint8_t, 256>& box, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                         std::uint32_t d, std::uint32_t roundKey)
{
    // The last round has no column mixing, so it takes bare S-box bytes.
    return Word(box[Byte(a, 0)], box[Byte(b, 1)], box[Byte(c, 2)], box[Byte(d, 3)]) ^ roundKey;
}

// The state as four column words, enciphered in place; the rounds unrolled for the key size.
template <int Rounds> void EncryptColumns(const std::uint32_t* rk, std::uint32_t s[4])
{
    // The initial round key, then Rounds - 1 full rounds and a final one, each 4 words further on:
    // 4 * (Rounds + 1) words in all, 60 for a 256-bit key.
    std::uint32_t s0 = s[0] ^ rk[0], s1 = s[1] ^ rk[1], s2 = s[2] ^ rk[2], s3 = s[3] ^ rk[3];
#pragma GCC unroll 14
    for (int round = 1; round < Rounds; ++round) {
        rk += 4;
        // Row r of column c comes from column c + r: column 0 takes byte 0 of s0, byte 1 of s1,
        // byte 2 of s2 and byte 3 of s3.
        const std::uint32_t t0 = Column(Te, s0, s1, s2, s3, rk[0]);
        const std::uint32_t t1 = Column(Te, s1, s2, s3, s0, rk[1]);
        const std::uint32_t t2 = Column(Te, s2, s3, s0, s1, rk[2]);
        const std::uint32_t t3 = Column(Te, s3, s0, s1, s2, rk[3]);
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    s[0] = LastColumn(SBox, s0, s1, s2, s3, rk[0]);
    s[1] = LastColumn(SBox, s1, s2, s3, s0, rk[1]);
    s[2] = LastColumn(SBox, s2, s3, s0, s1, rk[2]);
    s[3] = LastColumn(SBox, s3, s0, s1, s2, rk[3]);
}

void EncryptColumns(const TAESKey& Key, std::uint32_t s[4])
{
    // The round count arrives as a type's ::value, so it is a template argument and the loop can
    // be unrolled for each key size.
    WithRounds(Key, [&](auto rounds) { EncryptColumns<decltype(rounds)::value>(Key.EncryptionSchedule().data(), s); });
}

void PortableEncrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    std::uint32_t s[4] = {Load(In), Load(In + 4), Load(In + 8), Load(In + 12)};
    EncryptColumns(Key, s);
    for (int c = 0; c < 4; ++c)
        Store(s[c], Out + 4 * c);
    SecureWipe(s, sizeof s); // the last block of a run: its key stream must not stay on the stack
}

// The equivalent inverse cipher.
void PortableDecrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    // The first call on a key builds its decryption schedule.
    const std::uint32_t* rk = Key.DecryptionSchedule().data();
    std::uint32_t s0 = Load(In) ^ rk[0], s1 = Load(In + 4) ^ rk[1], s2 = Load(In + 8) ^ rk[2],
                  s3 = Load(In + 12) ^ rk[3];
    for (int round = 1; round < Key.Rounds(); ++round) {
        rk += 4;
        // The reversed order s0, s3, s2, s1 takes row r from column c - r, which undoes ShiftRows.
        const std::uint32_t t0 = Column(Td, s0, s3, s2, s1, rk[0]);
        const std::uint32_t t1 = Column(Td, s1, s0, s3, s2, rk[1]);
        const std::uint32_t t2 = Column(Td, s2, s1, s0, s3, rk[2]);
        const std::uint32_t t3 = Column(Td, s3, s2, s1, s0, rk[3]);
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    Store(LastColumn(InvSBox, s0, s3, s2, s1, rk[0]), Out);
    Store(LastColumn(InvSBox, s1, s0, s3, s2, rk[1]), Out + 4);
    Store(LastColumn(InvSBox, s2, s1, s0, s3, rk[2]), Out + 8);
    Store(LastColumn(InvSBox, s3, s2, s1, s0, rk[3]), Out + 12);
}

// The chaining register stays in words from block to block; the data is XORed eight bytes at a time.
template <int Rounds>
void PortableEncryptOFB(const std::uint32_t* rk, std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out,
                        std::size_t Blocks)
{
    // Each block enciphers the register once and XORs the result into the data; the register is
    // written back to CV at the end, so a following call continues the same stream, and with
    // Blocks 0 CV comes back unchanged.
    std::uint32_t s[4] = {Load(CV), Load(CV + 4), Load(CV + 8), Load(CV + 12)};
    std::uint8_t stream[16];
    for (; Blocks > 0; --Blocks, In += 16, Out += 16) {
        EncryptColumns<Rounds>(rk, s);
        for (int c = 0; c < 4; ++c)
            Store(s[c], stream + 4 * c);
        for (int half = 0; half < 16; half += 8) {
            std::uint64_t data, key;
            // Each half is read into data before Out is written, so In and Out may be the same
            // buffer.
            std::memcpy(&data, In + half, 8);
            std::memcpy(&key, stream + half, 8);
            data ^= key;
            std::memcpy(Out + half, &data, 8);
        }
    }
    for (int c = 0; c < 4; ++c)
        Store(s[c], CV + 4 * c);
    SecureWipe(s, sizeof s);
    SecureWipe(stream, sizeof stream);
}

void PortableEncryptOFB(const TAESKey& Key, std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out,
                        std::size_t Blocks)
{
    WithRounds(Key, [&](auto rounds) {
        PortableEncryptOFB<decltype(rounds)::value>(Key.EncryptionSchedule().data(), CV, In, Out, Blocks);
    });
}

// The tables leave little to overlap: one chain after the other.
void PortableKeyStreams(const TAESKey& Key, std::span<const TOfbLane> Lanes)
{
    WithRounds(Key, [&](auto rounds) {
        const std::uint32_t* rk = Key.EncryptionSchedule().data();
        // Each lane runs its own chain: with no input it writes the bare key stream, otherwise the
        // stream XOR the input, and its register is written back to its CV.
        for (const TOfbLane& lane : Lanes) {
            std::uint32_t s[4] = {Load(lane.CV), Load(lane.CV + 4), Load(lane.CV + 8), Load(lane.CV + 12)};
            std::uint8_t* out = lane.Out;
            const std::uint8_t* in = lane.In;
            for (std::size_t block = 0; block < lane.Blocks; ++block, out += 16) {
                EncryptColumns<decltype(rounds)::value>(rk, s);
                for (int c = 0; c < 4; ++c)
                    Store(in ? s[c] ^ Load(in + 4 * c) : s[c], out + 4 * c);
                if (in)
                    in += 16;
            }
            for (int c = 0; c < 4; ++c)
                Store(s[c], lane.CV + 4 * c);
            SecureWipe(s, sizeof s);
        }
    });
}

constexpr TAESBlockFunctions Portable{&PortableEncrypt, &PortableDecrypt, &PortableEncryptOFB, &PortableKeyStreams};

} // namespace

const TAESBlockFunctions& PortableAESFunctions()
{
    return Portable;
}

const TAESBlockFunctions& SelectedAESFunctions()
{
    // A function-local static is initialised once, on the first call, so every later call returns
    // the same set.
    static const TAESBlockFunctions& selected = HardwareAESFunctions() ? *HardwareAESFunctions() : Portable;
    return selected;
}

// --- TAESKey ---

TAESKey::TAESKey(int KeySizeInBits, std::span<const std::uint8_t> Seed)
    : FKeySize(KeySizeInBits), Nk(KeySizeInBits / 32), Nr(Nk + 6), FCols(4 * Nr + 4)
{
    // A seed shorter than Nk words throws; bytes past the key size are not read. For 256 bits Nk
    // is 8, Nr 14 and FCols 60.
    if (Seed.size() < static_cast<std::size_t>(Nk) * 4)
        throw ECodecError("Stream read error");
    for (int i = 0; i < Nk; ++i)
        w[i] = Load(Seed.data() + 4 * i);
    for (int i = Nk; i < FCols; ++i) {
        std::uint32_t temp = w[i - 1];
        // For Nk = 8, w[8] takes the rotated, substituted word with round constant 0x01, and w[12]
        // (12 % 8 == 4) is only substituted; that extra step applies to 256-bit keys alone.
        if (i % Nk == 0)
            temp = SubWord(Rotl(temp, 24)) ^ RoundConstants[i / Nk - 1]; // RotWord moves byte 1 to byte 0
        else if (Nk > 6 && i % Nk == 4)
            temp = SubWord(temp);
        w[i] = w[i - Nk] ^ temp;
    }
}

// OFB only ever enciphers, so most keys never need this schedule: it is made when a block is first
// deciphered.
std::span<const std::uint32_t> TAESKey::DecryptionSchedule() const
{
    // The encryption round keys are taken in reverse round order; the first and last stay as they
    // are, and the middle ones pass through InvMixColumn, as the equivalent inverse cipher needs.
    if (!FHasDecryptionSchedule) {
        for (int round = 0; round <= Nr; ++round)
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t word = w[4 * (Nr - round) + c];
                dw[4 * round + c] = (round == 0 || round == Nr) ? word : InvMixColumn(word);
            }
        FHasDecryptionSchedule = true;
    }
    return {dw.data(), static_cast<std::size_t>(FCols)};
}

TAESKey::~TAESKey()
{
    Burn();
}

void TAESKey::Burn()
{
    // Clearing the flag means a later DecryptionSchedule call rebuilds from the wiped encryption
    // schedule.
    SecureWipe(w.data(), sizeof w);
    SecureWipe(dw.data(), sizeof dw);
    FHasDecryptionSchedule = false;
}

// --- TAES ---

TAES::TAES(int AKeySizeInBits) : TAES(AKeySizeInBits, SelectedAESFunctions()) {}

TAES::TAES(int AKeySizeInBits, const TAESBlockFunctions& Functions) : FKeySize(AKeySizeInBits), FFunctions(&Functions)
{
    // Any other size throws before a key or codec can be made.
    if (FKeySize != 128 && FKeySize != 192 && FKeySize != 256)
        throw ECodecError("Invalid key size for AES.");
}

std::string TAES::DisplayName() const
{
    return "AES-" + std::to_string(FKeySize);
}

std::string TAES::ProgId() const
{
    return "native.AES-" + std::to_string(FKeySize);
}

TAlgorithmicFeatureSet TAES::Features() const
{
    // afStar is added for 256-bit keys only.
    return afOpenSourceSoftware | afDisplayNameOnKeySize | (FKeySize == 256 ? afStar : 0u);
}

std::unique_ptr<TSymetricKey> TAES::GenerateKey(std::span<const std::uint8_t> Seed) const
{
    return std::make_unique<TAESKey>(FKeySize, Seed);
}

std::unique_ptr<IBlockCodec> TAES::MakeBlockCodec(const TSymetricKey& Key) const
{
    // A reference dynamic_cast throws std::bad_cast when the key is not a TAESKey.
    return std::make_unique<TAESBlockCodec>(dynamic_cast<const TAESKey&>(Key), *FFunctions);
}

std::string TAES::SelfTest_Key() const
{
    // Two hex digits per byte: 128 bits keep the first 32 digits, 16 key bytes.
    return std::string("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f").substr(0, FKeySize / 4);
}

std::string TAES::SelfTest_Plaintext() const
{
    return "00112233445566778899aabbccddeeff";
}

std::string TAES::SelfTest_Ciphertext() const
{
    // The constructor allows only three sizes, so the default branch is the 256-bit case.
    switch (FKeySize) {
    case 128:
        return "69c4e0d86a7b0430d8cdb78070b4c55a";
    case 192:
        return "dda97ca4864cdfe06eaf70a0ec0d7191";
    default:
        return "8ea2b7ca516745bfeafc49904b496089";
    }
}
