/*
 * Produces the nonce byte stream. The constructor runs once, through the function-local instance,
 * and seeds from the OS random source or else the clock. Read then serves each 64-bit generator
 * state as eight bytes, low byte first, and steps when they run out.
 */
#include "cipher/RandomStream.h"

#include <chrono>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>

#include <bcrypt.h>
#elif defined(__linux__)
#include <sys/random.h>
#endif

namespace {

bool SystemRandom(std::uint64_t& Value)
{
#if defined(_WIN32)
    return BCRYPT_SUCCESS(
        BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&Value), sizeof Value, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
#else
#if defined(__linux__)
    // A short or failed getrandom falls through to /dev/urandom; other non-Windows systems go
    // straight there.
    if (getrandom(&Value, sizeof Value, 0) == static_cast<ssize_t>(sizeof Value))
        return true;
#endif
    std::FILE* source = std::fopen("/dev/urandom", "rb");
    if (source == nullptr)
        return false;
    const bool ok = std::fread(&Value, sizeof Value, 1, source) == 1;
    std::fclose(source);
    return ok;
#endif
}

} // namespace

TRandomStream& TRandomStream::Instance()
{
    static TRandomStream instance;
    return instance;
}

TRandomStream::TRandomStream()
{
    Randomize();
}

void TRandomStream::Randomize()
{
    FSeededFromSystem = SystemRandom(FValue);
    if (!FSeededFromSystem)
        FValue = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    Step();
}

void TRandomStream::Step()
{
    // Unsigned arithmetic wraps modulo 2^64; FBuffer takes the new state, so the next eight bytes
    // served all come from it.
    FValue = FValue * 6364136223846793005u + 1;
    FBuffer = FValue;
    FAvail = 8;
}

std::size_t TRandomStream::Read(void* Buffer, std::size_t Count)
{
    auto* out = static_cast<std::uint8_t*>(Buffer);
    for (std::size_t i = 0; i < Count; ++i) {
        // Example: after SetSeed(0x0102030405060708), reading three bytes gives 08, 07, 06 and
        // leaves five bytes in FBuffer.
        out[i] = static_cast<std::uint8_t>(FBuffer);
        FBuffer >>= 8;
        if (--FAvail == 0)
            Step();
    }
    return Count;
}

void TRandomStream::SetSeed(std::uint64_t Value)
{
    FValue = Value;
    FBuffer = Value;
    FAvail = 8;
}
