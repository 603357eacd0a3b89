#include "cipher/Aes.h"

#include "cipher/CodecError.h"

namespace {

// --- Constant tables, all built at compile time ---

constexpr std::uint8_t XTime(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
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
        t[0][x] = Word(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11));
        for (int r = 1; r < 4; ++r)
            t[r][x] = Rotl(t[0][x], 8 * r);
    }
    return t;
}();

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

// Row r of the new column c comes from column c + r (ShiftRows).
void PortableEncrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    const std::uint32_t* rk = Key.EncryptionSchedule().data();
    std::uint32_t s[4], t[4];
    for (int c = 0; c < 4; ++c)
        s[c] = Load(In + 4 * c) ^ rk[c];
    for (int round = 1; round < Key.Rounds(); ++round) {
        rk += 4;
        for (int c = 0; c < 4; ++c)
            t[c] = Te[0][Byte(s[c], 0)] ^ Te[1][Byte(s[(c + 1) & 3], 1)] ^ Te[2][Byte(s[(c + 2) & 3], 2)] ^
                   Te[3][Byte(s[(c + 3) & 3], 3)] ^ rk[c];
        for (int c = 0; c < 4; ++c)
            s[c] = t[c];
    }
    rk += 4;
    for (int c = 0; c < 4; ++c)
        Store(Word(SBox[Byte(s[c], 0)], SBox[Byte(s[(c + 1) & 3], 1)], SBox[Byte(s[(c + 2) & 3], 2)],
                   SBox[Byte(s[(c + 3) & 3], 3)]) ^
                  rk[c],
              Out + 4 * c);
}

// The equivalent inverse cipher: row r of the new column c comes from column c - r (InvShiftRows).
void PortableDecrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    const std::uint32_t* rk = Key.DecryptionSchedule().data();
    std::uint32_t s[4], t[4];
    for (int c = 0; c < 4; ++c)
        s[c] = Load(In + 4 * c) ^ rk[c];
    for (int round = 1; round < Key.Rounds(); ++round) {
        rk += 4;
        for (int c = 0; c < 4; ++c)
            t[c] = Td[0][Byte(s[c], 0)] ^ Td[1][Byte(s[(c + 3) & 3], 1)] ^ Td[2][Byte(s[(c + 2) & 3], 2)] ^
                   Td[3][Byte(s[(c + 1) & 3], 3)] ^ rk[c];
        for (int c = 0; c < 4; ++c)
            s[c] = t[c];
    }
    rk += 4;
    for (int c = 0; c < 4; ++c)
        Store(Word(InvSBox[Byte(s[c], 0)], InvSBox[Byte(s[(c + 3) & 3], 1)], InvSBox[Byte(s[(c + 2) & 3], 2)],
                   InvSBox[Byte(s[(c + 1) & 3], 3)]) ^
                  rk[c],
              Out + 4 * c);
}

constexpr TAESBlockFunctions Portable{&PortableEncrypt, &PortableDecrypt};

} // namespace

const TAESBlockFunctions& PortableAESFunctions()
{
    return Portable;
}

const TAESBlockFunctions& SelectedAESFunctions()
{
    return Portable;
}

// --- TAESKey ---

TAESKey::TAESKey(int KeySizeInBits, std::span<const std::uint8_t> Seed)
    : FKeySize(KeySizeInBits), Nk(KeySizeInBits / 32), Nr(Nk + 6), FCols(4 * Nr + 4)
{
    if (Seed.size() < static_cast<std::size_t>(Nk) * 4)
        throw ECodecError("Stream read error");
    for (int i = 0; i < Nk; ++i)
        w[i] = Load(Seed.data() + 4 * i);
    for (int i = Nk; i < FCols; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % Nk == 0)
            temp = SubWord(Rotl(temp, 24)) ^ RoundConstants[i / Nk - 1]; // RotWord moves byte 1 to byte 0
        else if (Nk > 6 && i % Nk == 4)
            temp = SubWord(temp);
        w[i] = w[i - Nk] ^ temp;
    }
    for (int round = 0; round <= Nr; ++round)
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t word = w[4 * (Nr - round) + c];
            dw[4 * round + c] = (round == 0 || round == Nr) ? word : InvMixColumn(word);
        }
}

TAESKey::~TAESKey()
{
    Burn();
}

void TAESKey::Burn()
{
    SecureWipe(w.data(), sizeof w);
    SecureWipe(dw.data(), sizeof dw);
}

// --- TAES ---

TAES::TAES(int AKeySizeInBits) : FKeySize(AKeySizeInBits)
{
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
    return afOpenSourceSoftware | afDisplayNameOnKeySize | (FKeySize == 256 ? afStar : 0u);
}

std::unique_ptr<TSymetricKey> TAES::GenerateKey(std::span<const std::uint8_t> Seed) const
{
    return std::make_unique<TAESKey>(FKeySize, Seed);
}

std::unique_ptr<IBlockCodec> TAES::MakeBlockCodec(const TSymetricKey& Key) const
{
    return std::make_unique<TAESBlockCodec>(dynamic_cast<const TAESKey&>(Key));
}

std::string TAES::SelfTest_Key() const
{
    return std::string("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f").substr(0, FKeySize / 4);
}

std::string TAES::SelfTest_Plaintext() const
{
    return "00112233445566778899aabbccddeeff";
}

std::string TAES::SelfTest_Ciphertext() const
{
    switch (FKeySize) {
    case 128:
        return "69c4e0d86a7b0430d8cdb78070b4c55a";
    case 192:
        return "dda97ca4864cdfe06eaf70a0ec0d7191";
    default:
        return "8ea2b7ca516745bfeafc49904b496089";
    }
}
