// Saves the database of CrashSaveData.h over the file named first on the command line, round after round
// from the round named second, with the program's own save, until it is killed. Prints "saving" once the
// tables are built and "saved" after each save, so that its killer can time the kill and knows how many
// saves were complete.
#include "CrashSaveData.h"
#include "tests/support/DatabaseTestAccess.h"

#include "database/Database.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int firstRound = QByteArray(argv[2]).toInt();
    // One database for the odd rounds and one for the even, so that a round changes only its first entry.
    std::unique_ptr<TDatabase> databases[2];
    for (int set = 0; set < 2; ++set) {
        databases[set] = std::make_unique<TDatabase>();
        databases[set]->New(CrashSavePassword);
        FillCrashSaveTable(TDatabaseTestAccess::Entries(*databases[set]), set);
    }
    std::puts("saving");
    std::fflush(stdout);
    for (int round = firstRound;; ++round) {
        TDatabase& database = *databases[round % 2];
        database.Replace(1, CrashSaveEntry(round, 0));
        if (const TWriteOutcome saved = database.SaveAs(path); !saved) {
            std::fprintf(stderr, "%s\n", saved.Reason().toLocal8Bit().constData());
            return 1;
        }
        std::puts("saved");
        std::fflush(stdout);
    }
}
