// A save killed at any moment leaves the old file or the new one, never a mix, and nothing readable by
// others: a process saves a 10000-entry database over and over and is killed with SIGKILL at random.
#include "CrashSaveData.h"

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "support/FileMode.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {
// Which of the two tables the file holds: 0 or 1, or -1 for anything else.
int TableInFile(const QString& path, const TEntryTable (&tables)[2])
{
    TCodec codec;
    QByteArray verification;
    QByteArrayList lines;
    TEntryTable read;
    if (ReadDatabaseFile(path, verification, lines) != TDbReadStatus::Ok ||
        !CheckDatabasePassword(codec, CrashSavePassword, verification) ||
        LoadEntryBlock(codec, CrashSavePassword, lines, read) != TDbReadStatus::Ok ||
        read.EntryCount != CrashSaveEntries)
        return -1;
    for (int set = 0; set < 2; ++set) {
        bool same = true;
        for (int i = 1; same && i <= CrashSaveEntries; ++i)
            same = read[i] == tables[set][i];
        if (same)
            return set;
    }
    return -1;
}
} // namespace

TEST(CrashSave, KilledSavesLeaveTheOldOrTheNewFileWhole)
{
    constexpr int Kills = 30;
    constexpr qint64 TimeLimitMs = 45000;
    TEntryTable tables[2];
    FillCrashSaveTable(tables[0], 0);
    FillCrashSaveTable(tables[1], 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adatok.tvx"));
    {
        TCodec codec;
        QString reason;
        ASSERT_TRUE(SaveDatabaseFile(codec, CrashSavePassword, tables[0], path, reason));
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    QElapsedTimer timer;
    timer.start();
    int kills = 0;
    for (; kills < Kills && timer.elapsed() < TimeLimitMs; ++kills) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", kill " << kills);
        QProcess child;
        child.start(QStringLiteral(CRASH_SAVE_CHILD), {path});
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
        EXPECT_NE(TableInFile(path, tables), -1) << "the file holds neither table whole";
        // A temporary file left by the kill: owner-only, and never a name the program would open.
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.fileName() == QStringLiteral("adatok.tvx"))
                continue;
            EXPECT_EQ(ModeOf(file.filePath()), 0600u) << file.fileName().toStdString();
            EXPECT_FALSE(file.fileName().endsWith(QStringLiteral(".tvx"), Qt::CaseInsensitive));
            EXPECT_FALSE(file.fileName().endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive));
            QFile::remove(file.filePath());
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    EXPECT_GE(kills, 5) << "too few kills in the time allowed";
}
