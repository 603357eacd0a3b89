// The benchmarks that need no windows: the cipher and the database file. The OpenSSL peers are checked
// against ours first: a peer that does other work would make every ratio meaningless.
#include "BenchMain.h"
#include "CoreFigures.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Freed memory stays with the process, so that every round runs on memory the process already has, as
    // the floor's buffers are made and touched beforehand. Otherwise whether a round's megabytes come back
    // from the system afresh (a save's 2.4 MB of file bytes: about 600 page faults, 1.5 ms on a virtual
    // machine) depends on what the rounds before left at the top of the heap. Both sides run under the same
    // allocator. A new program's fresh memory is in the open's end-to-end figure.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, -1);
#endif
    QString fault;
    if (!PipelinesAgree(fault) || !MessagesAgree(fault)) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    return RunBenchmarks(argc, argv);
}
