#pragma once

#include <cstddef>

// Makes a file grow while it is read, as a sync tool still writing it would: the first read of the file
// after Arm appends the given bytes to it before it reads, so the reader has already taken the file's size
// and finds more than that. Only the test programs that link it: it takes the place of read for the whole
// process.
namespace FileGrowth {
// The bytes must stay alive and in place until the read that appends them. False when the file is missing.
bool Arm(const char* path, const void* bytes, std::size_t size);
// Whether the armed growth was appended; disarms.
bool Appended();
} // namespace FileGrowth
