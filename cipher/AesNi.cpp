// AES with the processor's AES instructions (AES-NI). Only the functions here are compiled for them,
// and they are chosen at run time, so the program still starts on processors without them.
#include "cipher/Aes.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)

#include <algorithm>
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

// Lanes chains side by side for Blocks blocks: each round is issued for every chain before the next
// round, so the unit works on Lanes blocks at once instead of waiting for one. With Data, each block is
// XORed into the lane's data as it comes, in the shadow of the next round.
template <int Rounds, int Lanes, bool Data>
TV_AESNI void LockstepKeyStreams(const __m128i* keys, __m128i* state, std::uint8_t** out, const std::uint8_t** in,
                                 std::size_t Blocks)
{
    __m128i s[Lanes];
#pragma GCC unroll 8
    for (int i = 0; i < Lanes; ++i)
        s[i] = state[i];
    for (std::size_t offset = 0; Blocks > 0; --Blocks, offset += 16) {
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i)
            s[i] = _mm_xor_si128(s[i], keys[0]);
#pragma GCC unroll 14
        for (int round = 1; round < Rounds; ++round)
#pragma GCC unroll 8
            for (int i = 0; i < Lanes; ++i)
                s[i] = _mm_aesenc_si128(s[i], keys[round]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) {
            s[i] = _mm_aesenclast_si128(s[i], keys[Rounds]);
            if constexpr (Data)
                StoreBlock(out[i] + offset, _mm_xor_si128(LoadBlock(in[i] + offset), s[i]));
            else
                StoreBlock(out[i] + offset, s[i]);
        }
    }
#pragma GCC unroll 8
    for (int i = 0; i < Lanes; ++i)
        state[i] = s[i];
}

// At most this many chains run side by side: enough to cover the latency of a round.
constexpr std::size_t MaxLockstep = 8;

template <int Rounds, bool Data>
TV_AESNI void RunLockstep(const __m128i* keys, __m128i* state, std::uint8_t** out, const std::uint8_t** in,
                          std::size_t lanes, std::size_t Blocks)
{
    switch (lanes) {
    case 1:
        return LockstepKeyStreams<Rounds, 1, Data>(keys, state, out, in, Blocks);
    case 2:
        return LockstepKeyStreams<Rounds, 2, Data>(keys, state, out, in, Blocks);
    case 3:
        return LockstepKeyStreams<Rounds, 3, Data>(keys, state, out, in, Blocks);
    case 4:
        return LockstepKeyStreams<Rounds, 4, Data>(keys, state, out, in, Blocks);
    case 5:
        return LockstepKeyStreams<Rounds, 5, Data>(keys, state, out, in, Blocks);
    case 6:
        return LockstepKeyStreams<Rounds, 6, Data>(keys, state, out, in, Blocks);
    case 7:
        return LockstepKeyStreams<Rounds, 7, Data>(keys, state, out, in, Blocks);
    default:
        return LockstepKeyStreams<Rounds, 8, Data>(keys, state, out, in, Blocks);
    }
}

// Up to MaxLockstep lanes at a time run together as long as all have blocks left; a lane that is done
// drops out and the rest go on together.
template <int Rounds> TV_AESNI void HardwareKeyStreams(const TAESKey& Key, std::span<const TOfbLane> Lanes)
{
    const auto schedule = Key.EncryptionSchedule();
    __m128i keys[Rounds + 1];
    for (int round = 0; round <= Rounds; ++round)
        keys[round] = RoundKey(schedule, round);
    for (std::size_t first = 0; first < Lanes.size(); first += MaxLockstep) {
        const std::span<const TOfbLane> group = Lanes.subspan(first, std::min(MaxLockstep, Lanes.size() - first));
        __m128i state[MaxLockstep];
        std::uint8_t* out[MaxLockstep];
        const std::uint8_t* in[MaxLockstep];
        std::size_t left[MaxLockstep];
        std::uint8_t* cv[MaxLockstep];
        std::size_t active = 0;
        for (const TOfbLane& lane : group)
            if (lane.Blocks > 0) {
                state[active] = LoadBlock(lane.CV);
                out[active] = lane.Out;
                in[active] = lane.In;
                left[active] = lane.Blocks;
                cv[active++] = lane.CV;
            }
        while (active > 0) {
            const std::size_t blocks = *std::min_element(left, left + active);
            if (in[0] != nullptr)
                RunLockstep<Rounds, true>(keys, state, out, in, active, blocks);
            else
                RunLockstep<Rounds, false>(keys, state, out, in, active, blocks);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < active; ++i) {
                left[i] -= blocks;
                out[i] += 16 * blocks;
                if (in[i] != nullptr)
                    in[i] += 16 * blocks;
                if (left[i] == 0) {
                    StoreBlock(cv[i], state[i]);
                    continue;
                }
                state[kept] = state[i], out[kept] = out[i], in[kept] = in[i], left[kept] = left[i], cv[kept++] = cv[i];
            }
            active = kept;
        }
        SecureWipe(state, sizeof state);
    }
    SecureWipe(keys, sizeof keys);
}

void HardwareKeyStreamsAnySize(const TAESKey& Key, std::span<const TOfbLane> Lanes)
{
    WithRounds(Key, [&](auto rounds) { HardwareKeyStreams<decltype(rounds)::value>(Key, Lanes); });
}

bool ProcessorHasAesNi()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_AES) && (ecx & bit_SSE4_1);
}

constexpr TAESBlockFunctions Hardware{&HardwareEncrypt, &HardwareDecrypt, &HardwareEncryptOFBAnySize,
                                      &HardwareKeyStreamsAnySize};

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
