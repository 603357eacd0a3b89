#pragma once

// The nonce source: a 64-bit linear congruential generator seeded once per process from the
// operating system's random source. The only process-wide mutable object of the cipher; not locked,
// used from one thread.

#include <cstddef>
#include <cstdint>

class TRandomStream
{
public:
    static TRandomStream& Instance();

    // Seeds from the OS random source (a high-resolution clock when there is none) and takes a step.
    void Randomize();
    // Fills Buffer with the next Count bytes: each generator state in turn, little-endian.
    std::size_t Read(void* Buffer, std::size_t Count);

    // Sets the state directly; the next eight bytes read are Value itself. For tests.
    void SetSeed(std::uint64_t Value);
    std::uint64_t Seed() const { return FValue; }
    // Whether the last Randomize took its seed from the OS random source rather than the clock.
    bool SeededFromSystem() const { return FSeededFromSystem; }

private:
    TRandomStream();
    void Step();

    std::uint64_t FValue = 0;  // generator state
    std::uint64_t FBuffer = 0; // output word being served
    int FAvail = 0;            // bytes of FBuffer not yet served
    bool FSeededFromSystem = false;
};
