// The benchmarks that need no windows: the cipher and the database file. The OpenSSL peers are checked
// against ours first: a peer that does other work would make every ratio meaningless.
#include "BenchMain.h"
#include "CoreFigures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QString fault;
    if (!PipelinesAgree(fault) || !MessagesAgree(fault)) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    return RunBenchmarks(argc, argv);
}
