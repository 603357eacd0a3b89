// The whole program's peak memory with a database of 10000 entries open. Run it twice: "--write FILE"
// makes the database (offscreen), then "--open FILE" under /usr/bin/time -v opens it as a user does, on
// the platform QT_QPA_PLATFORM and DISPLAY name (peak_memory.sh: Xvfb), so that the figure holds the
// open alone and not the making of the file.
#include "BenchData.h"
#include "GuiBenchSupport.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {
constexpr int EntryCount = 10000;
}

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "--write") != 0 && std::strcmp(argv[1], "--open") != 0)) {
        std::fprintf(stderr, "usage: %s --write FILE | --open FILE\n", argv[0]);
        return 2;
    }
    const bool write = std::strcmp(argv[1], "--write") == 0;
    QTemporaryDir home;
    UseBenchEnvironment(home, write);
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (write) {
        if (const TOutcome written = WriteBenchDatabase(path, EntryCount); !written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.Reason()));
            return 1;
        }
        return 0;
    }
    TBenchProgram program;
    if (!program.OpenFile(path, EntryCount)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    return 0;
}
