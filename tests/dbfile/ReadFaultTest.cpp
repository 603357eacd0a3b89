// Opening or importing something that is not a file, as a command line, a drop or a file dialog may hand
// it over: a folder, a device that never ends, a pipe nobody writes into. Each is refused with a reason
// and changes nothing; none keeps the program waiting or reads until memory runs out. Nor does a huge file
// that is no database.
#include "database/Database.h"
#include "dbfile/DbFile.h"
#include "textio/TextExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(ReadFault, WhatIsNotARegularFileIsRefused)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("cso.tvx"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    TEntryTable table;
    table.Append(TEntry{QStringLiteral("meglévő"), {}, {}, {}, {}, {}});
    for (const QString& path : {dir.path(), QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray block = "korábbi";
        QByteArrayList lines = {"korábbi"};
        const TDbReadResult read = ReadDatabaseFile(path, block, lines);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.Kind(), TDbReadError::Unreadable);
        EXPECT_TRUE(read.Reason().contains(path));
        EXPECT_TRUE(block.isEmpty() && lines.isEmpty());

        const TResult<TImportCounts> imported = ImportFile(path, table);
        EXPECT_FALSE(imported);
        EXPECT_FALSE(imported.Reason().isEmpty());
        EXPECT_EQ(table.EntryCount, 1);
    }
}

namespace {
// A figure of this process from the system: a line of /proc/self/status ("VmHWM", in kB) or of
// /proc/self/io ("rchar", the bytes its reads returned).
qint64 ProcessFigure(const char* file, const QByteArray& name)
{
    QFile figures(QString::fromLatin1(file));
    if (!figures.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : figures.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak of resident memory afresh, at what the process holds now.
bool ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
} // namespace

// A file of gigabytes picked by mistake is refused by its first line, after its first kilobytes: neither
// read whole nor held in memory. The files are sparse: they take no room on the disk.
TEST(ReadFault, AHugeFileThatIsNoDatabaseIsRefusedByItsFirstLine)
{
    constexpr qint64 Huge = qint64{3} << 30;
    const struct
    {
        const char* what;
        QByteArray start;
    } cases[] = {
        {"another first line", "Ez nem adatbázis\r\n"},
        {"one line of zeros", ""},
        {"the marker with more after it", "[TVXfile3] még valami\r\n"},
        {"UTF-16 with another first line", QByteArray("\xFF\xFE[\0T\0V\0X\0f\0i\0l\0e\0\x32\0]\0\r\0\n\0", 26)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.tvx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.start), c.start.size());
            ASSERT_TRUE(file.resize(Huge));
        }
        TDatabase database;
        const qint64 residentBefore = ProcessFigure("/proc/self/status", "VmRSS");
        const qint64 readBefore = ProcessFigure("/proc/self/io", "rchar");
        ASSERT_TRUE(ResetPeakMemory());
        const TDbReadResult read = database.ReadFile(path);
        const qint64 peak = ProcessFigure("/proc/self/status", "VmHWM");
        const qint64 readBytes = ProcessFigure("/proc/self/io", "rchar") - readBefore;
        EXPECT_EQ(read.Kind(), TDbReadError::NotValid);
        EXPECT_LT(peak - residentBefore, 50 * 1024) << "kB more at the peak";
        EXPECT_LT(readBytes, 1 << 20) << "bytes read";
    }
}
