// The benchmarks that need no windows: the cipher and the database file.
#include "BenchMain.h"

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
