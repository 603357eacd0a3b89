// Opening or importing something that is not a file, as a command line, a drop or a file dialog may hand
// it over: a folder, a device that never ends, a pipe nobody writes into. Each is refused with a reason
// and changes nothing; none keeps the program waiting or reads until memory runs out.
#include "dbfile/DbFile.h"
#include "textio/TextExport.h"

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
