// Saves the two tables of CrashSaveData.h in turn over the file named on the command line until it is
// killed. Prints "saving" once the tables are built and "saved" after each save, so that its killer can
// time the kill.
#include "CrashSaveData.h"

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    TEntryTable tables[2];
    FillCrashSaveTable(tables[0], 0);
    FillCrashSaveTable(tables[1], 1);
    TCodec codec;
    std::puts("saving");
    std::fflush(stdout);
    for (int round = 1;; ++round) {
        QString reason;
        if (!SaveDatabaseFile(codec, CrashSavePassword, tables[round % 2], path, reason)) {
            std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
            return 1;
        }
        std::puts("saved");
        std::fflush(stdout);
    }
}
