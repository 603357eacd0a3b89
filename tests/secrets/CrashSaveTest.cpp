// A save killed at any moment leaves the last complete save or the one under way whole, never a mix or an
// older file, in the database's own mode, and nothing readable by others: a process saves a 10000-entry
// database over and over with the program's own save and is killed with SIGKILL at random.
#include "CrashSaveData.h"
#include "support/DatabaseTestAccess.h"

#include "cipher/Codec.h"
#include "database/Database.h"
#include "dbfile/DbFile.h"
#include "support/FileMode.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {
// The save whose table the file holds whole (0 for the file the test starts with), or -1 for anything else.
int RoundInFile(const QString& path, const TEntryTable (&tables)[2])
{
    TCodec codec;
    QByteArray verification;
    QByteArrayList lines;
    TEntryTable read;
    if (!ReadDatabaseFile(path, verification, lines) ||
        !CheckDatabasePassword(codec, CrashSavePassword, verification) ||
        !LoadEntryBlock(codec, CrashSavePassword, lines, read) || read.EntryCount != CrashSaveEntries)
        return -1;
    const QString comment = read[1].Comment;
    bool isNumber = false;
    const int round = comment.section(QLatin1Char(' '), 1).toInt(&isNumber);
    if (!isNumber || round < 0 || !(read[1] == CrashSaveEntry(round, 0)))
        return -1;
    for (int i = 2; i <= CrashSaveEntries; ++i) {
        if (!(read[i] == tables[round % 2][i]))
            return -1;
    }
    return round;
}

// The last save the child reported complete, from the lines it printed, read to the end once it is gone.
int LastCompleteSave(QProcess& child, int firstRound, int alreadyRead)
{
    int saves = alreadyRead;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        saves += line.trimmed() == "saved" ? 1 : 0;
    return firstRound + saves - 1;
}
} // namespace

TEST(CrashSave, KilledSavesLeaveTheOldOrTheNewFileWhole)
{
    constexpr int Kills = 30;
    constexpr qint64 TimeLimitMs = 45000;
    // The mode bits of the files must come from the program, not from a umask that happens to be strict.
    const TUmask permissive(0);
    TEntryTable tables[2];
    FillCrashSaveTable(tables[0], 0);
    FillCrashSaveTable(tables[1], 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adatok.tvx"));
    {
        TDatabase database;
        database.New(CrashSavePassword);
        FillCrashSaveTable(TDatabaseTestAccess::Entries(database), 0);
        const TWriteOutcome saved = database.SaveAs(path);
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
    }
    ASSERT_EQ(ModeOf(path), 0600u) << "a new database is for its owner alone";
    // The user's own choice of mode, which every save keeps.
    constexpr mode_t DatabaseMode = 0640;
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_EQ(ModeOf(path), DatabaseMode);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    QElapsedTimer timer;
    timer.start();
    int kills = 0;
    for (; kills < Kills && timer.elapsed() < TimeLimitMs; ++kills) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", kill " << kills);
        // Each child numbers its saves on from where the one before could have got to.
        const int firstRound = 1 + 1000 * kills;
        QProcess child;
        child.start(QStringLiteral(CRASH_SAVE_CHILD), {path, QString::number(firstRound)});
        ASSERT_TRUE(WaitForLine(child, "saving"));
        // A first save done, the kill falls anywhere in the next two.
        QElapsedTimer save;
        save.start();
        ASSERT_TRUE(WaitForLine(child, "saved"));
        std::uniform_int_distribution<qint64> delayMs(0, 2 * save.elapsed());
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(30000));
        // The last save reported complete is on disk, or the one after it, whole.
        const int complete = LastCompleteSave(child, firstRound, 1);
        const int round = RoundInFile(path, tables);
        EXPECT_TRUE(round == complete || round == complete + 1)
            << "the file holds save " << round << " (-1: no whole save); the last complete save was " << complete;
        EXPECT_EQ(ModeOf(path), DatabaseMode);
        // A temporary file left by the kill: no wider than the database, and never a name the program would open.
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.fileName() == QStringLiteral("adatok.tvx"))
                continue;
            EXPECT_EQ(ModeOf(file.filePath()) & ~DatabaseMode, 0u) << file.fileName().toStdString();
            EXPECT_FALSE(file.fileName().endsWith(QStringLiteral(".tvx"), Qt::CaseInsensitive));
            EXPECT_FALSE(file.fileName().endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive));
            QFile::remove(file.filePath());
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    EXPECT_GE(kills, 5) << "too few kills in the time allowed";
}
