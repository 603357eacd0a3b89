#pragma once

#include <cstddef>

// Watches every block the process gives back to the allocator (free, realloc, operator delete) and looks
// in it for the secrets it was given. Only the test programs that scan link it (secret_release_tests and
// textio_wipe_tests): it takes the place of free and realloc for the whole process.
namespace FreedMemoryScan {
// Up to 64 patterns; the bytes must stay alive and in place until Stop(). False when there is no room.
bool Watch(const void* bytes, std::size_t size, const char* what);
void Start();
void Stop();
// How often a watched pattern was found in released memory since Start, and the name of the first found.
int Findings();
const char* FirstFinding();
void Forget();
void PrintFirstStack(); // drops every pattern and count
} // namespace FreedMemoryScan
