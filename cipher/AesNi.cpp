// AES with the processor's AES instructions (AES-NI). Only the functions here are compiled for them,
// and they are chosen at run time, so the program still starts on processors without them.
#include "cipher/Aes.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)

#include <cpuid.h>
#include <immintrin.h>

#define TV_AESNI __attribute__((target("aes,sse4.1")))

namespace {

TV_AESNI __m128i LoadBlock(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

TV_AESNI void StoreBlock(void* p, __m128i x)
{
    _mm_storeu_si128(static_cast<__m128i*>(p), x);
}

// The schedule words hold their bytes in memory order, so each round key loads as it is.
TV_AESNI __m128i RoundKey(std::span<const std::uint32_t> schedule, int round)
{
    return LoadBlock(schedule.data() + 4 * round);
}

TV_AESNI void HardwareEncrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    const auto schedule = Key.EncryptionSchedule();
    const int rounds = Key.Rounds();
    __m128i state = _mm_xor_si128(LoadBlock(In), RoundKey(schedule, 0));
    for (int round = 1; round < rounds; ++round)
        state = _mm_aesenc_si128(state, RoundKey(schedule, round));
    StoreBlock(Out, _mm_aesenclast_si128(state, RoundKey(schedule, rounds)));
}

// AESDEC is a round of the equivalent inverse cipher, whose schedule the key already holds.
TV_AESNI void HardwareDecrypt(const TAESKey& Key, const std::uint8_t* In, std::uint8_t* Out)
{
    const auto schedule = Key.DecryptionSchedule();
    const int rounds = Key.Rounds();
    __m128i state = _mm_xor_si128(LoadBlock(In), RoundKey(schedule, 0));
    for (int round = 1; round < rounds; ++round)
        state = _mm_aesdec_si128(state, RoundKey(schedule, round));
    StoreBlock(Out, _mm_aesdeclast_si128(state, RoundKey(schedule, rounds)));
}

// OFB is serial, each block enciphers the one before, so the speed is the latency of one block. The
// round keys stay in registers for the whole run and the data is XORed 16 bytes at a time.
template <int Rounds>
TV_AESNI void HardwareEncryptOFB(const TAESKey& Key, std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out,
                                 std::size_t Blocks)
{
    const auto schedule = Key.EncryptionSchedule();
    __m128i keys[Rounds + 1];
    for (int round = 0; round <= Rounds; ++round)
        keys[round] = RoundKey(schedule, round);
    __m128i state = LoadBlock(CV);
    for (; Blocks > 0; --Blocks, In += 16, Out += 16) {
        state = _mm_xor_si128(state, keys[0]);
        for (int round = 1; round < Rounds; ++round)
            state = _mm_aesenc_si128(state, keys[round]);
        state = _mm_aesenclast_si128(state, keys[Rounds]);
        StoreBlock(Out, _mm_xor_si128(LoadBlock(In), state));
    }
    StoreBlock(CV, state);
    SecureWipe(keys, sizeof keys); // the copy of the schedule must not outlive the run
}

void HardwareEncryptOFBAnySize(const TAESKey& Key, std::uint8_t* CV, const std::uint8_t* In, std::uint8_t* Out,
                               std::size_t Blocks)
{
    WithRounds(Key, [&](auto rounds) { HardwareEncryptOFB<decltype(rounds)::value>(Key, CV, In, Out, Blocks); });
}

bool ProcessorHasAesNi()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_AES) && (ecx & bit_SSE4_1);
}

constexpr TAESBlockFunctions Hardware{&HardwareEncrypt, &HardwareDecrypt, &HardwareEncryptOFBAnySize};

} // namespace

const TAESBlockFunctions* HardwareAESFunctions()
{
    static const bool available = ProcessorHasAesNi();
    return available ? &Hardware : nullptr;
}

#else

const TAESBlockFunctions* HardwareAESFunctions()
{
    return nullptr;
}

#endif
