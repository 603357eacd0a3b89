/*
 * Zeroes a buffer with explicit_bzero where the C library has it, otherwise through volatile byte
 * stores.
 */
#include "cipher/SecureWipe.h"

#include <cstring>

void SecureWipe(void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return;
#if defined(__GLIBC__) || defined(__OpenBSD__) || defined(__FreeBSD__)
    explicit_bzero(data, size);
#else
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
#endif
}
