/*
 * Replaces free and realloc for the whole process so that, while Scanning is set, every released
 * block is searched for the watched byte patterns before glibc frees it. Callers register patterns
 * with Watch, then Start, run the code under test, Stop, and read Findings and FirstFinding. The
 * first match's name and call stack are recorded. Forget resets everything between tests.
 */
#include "FreedMemoryScan.h"

#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>

// glibc's own entry points, which the replacements below hand the work to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void __libc_free(void* block);

namespace {
// Bytes is borrowed and not copied, so the caller keeps it alive.
struct TPattern
{
    const unsigned char* Bytes;
    std::size_t Size;
    const char* What;
};

// No allocation in here: free must not call back into the allocator.
TPattern Patterns[64];
std::atomic<int> PatternCount{0};
std::atomic<bool> Scanning{false};
std::atomic<int> FoundCount{0};
std::atomic<const char*> FirstFound{nullptr};
void* FirstStack[40];
int FirstStackSize = 0;

void Scan(const void* block)
{
    if (!Scanning.load(std::memory_order_relaxed) || block == nullptr)
        return;
    // Searches the block's full usable size, not the size asked for, so slack bytes past the
    // requested length are checked too.
    const std::size_t size = malloc_usable_size(const_cast<void*>(block));
    const auto* begin = static_cast<const unsigned char*>(block);
    for (int i = 0; i < PatternCount.load(); ++i) {
        const TPattern& p = Patterns[i];
        if (std::search(begin, begin + size, p.Bytes, p.Bytes + p.Size) != begin + size) {
            const char* none = nullptr;
            // Only the thread that first sets FirstFound writes FirstStack; every match still
            // counts, so one block holding two patterns adds 2.
            if (FirstFound.compare_exchange_strong(none, p.What))
                FirstStackSize = backtrace(FirstStack, 40);
            ++FoundCount;
        }
    }
}
} // namespace

extern "C" void free(void* block)
{
    Scan(block);
    __libc_free(block);
}

// A moved block is released with its old contents: the copy is made here so that the old one is seen.
extern "C" void* realloc(void* block, std::size_t size)
{
    // With no block or no scan running, glibc's realloc does the move, and the old contents go
    // unscanned.
    if (block == nullptr || !Scanning.load(std::memory_order_relaxed))
        return __libc_realloc(block, size);
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr;
    // Shrinking from a 24-byte usable block to 8 bytes copies 8; growing copies the old usable
    // size.
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    free(block);
    return moved;
}

namespace FreedMemoryScan {
bool Watch(const void* bytes, std::size_t size, const char* what)
{
    const int i = PatternCount.load();
    if (i >= 64 || size == 0)
        return false;
    Patterns[i] = {static_cast<const unsigned char*>(bytes), size, what};
    // The count is raised only after the slot is filled, so Scan never reads an unfilled slot.
    PatternCount = i + 1;
    return true;
}

void PrintFirstStack()
{
    backtrace_symbols_fd(FirstStack, FirstStackSize, 2);
}

void Start()
{
    void* warm[1];
    // Makes backtrace's first-call setup happen before scanning begins.
    backtrace(warm, 1);
    Scanning = true;
}

void Stop()
{
    Scanning = false;
}

int Findings()
{
    return FoundCount.load();
}

const char* FirstFinding()
{
    return FirstFound.load();
}

void Forget()
{
    Scanning = false;
    PatternCount = 0;
    FoundCount = 0;
    FirstFound = nullptr;
}
} // namespace FreedMemoryScan
