#pragma once

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dbfile/DbFormat.h"
#include "store/Entries.h"
#include "support/ResultKind.h"
#include "support/TableRecords.h"
#include "support/TestEntries.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable failure messages for texts and records.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const TEntry& e, std::ostream* os)
{
    *os << '{';
    for (const QString* field : {&e.Name, &e.URL, &e.UserName, &e.Password, &e.Email, &e.Comment})
        *os << '"' << field->toStdString() << "\" ";
    *os << '}';
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Changes one layer's Base64 before the next layer encrypts it: layer 3 is the innermost, layer 1 the
// file's line.
using TLayerChange = std::function<void(int layer, std::u16string& base64)>;

// Marker, a right verification line and `recordText` encrypted three times as the writer does it, each
// time with the text cipher on its own: records, or layers, the writer itself would never make.
inline QByteArray FileWithRecordText(TCodec& codec, const QString& password, const QString& recordText,
                                     const TLayerChange& change = {})
{
    TEntryTable empty;
    const QByteArray head = BuildDatabaseBytes(codec, password, empty);
    std::u16string block = recordText.toStdU16String();
    for (int layer = 3; layer >= 1; --layer) {
        std::u16string next;
        codec.EncryptAnsiString(block, next);
        block = next;
        if (change)
            change(layer, block);
    }
    return head + QString::fromStdU16String(block).toLatin1() + "\r\n";
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline void Fill(TEntryTable& table, const QList<TEntry>& entries)
{
    table.Clear();
    for (const TEntry& e : entries)
        ASSERT_TRUE(table.Append(e));
}

// The entries of tests/data/db_golden.tvx, saved with GoldenPassword by an earlier build.
inline const QString GoldenPassword = QString::fromUtf8("Aranyalma-77 ő");
inline QList<TEntry> GoldenEntries()
{
    return {
        Entry("Árvíztűrő tükörfúrógép", "https://példa.hu/belépés", "Kovács Éva", "Ő+ű=Ü?ö", "eva@pelda.hu",
              "két  szóköz, „idézet”"),
        Entry("Bank", "https://bank.example", "  user  ", "0123456789abcdef", "", ""),
        Entry("", "", "", "", "", "csak megjegyzés"),
    };
}

// A temporary folder and a codec, with the reader's stages chained as the program runs them.
class DbFileTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Reads the file with `password` into `table`; false when any stage refuses or finds the file damaged.
    bool Open(const QString& path, const QString& password, TEntryTable& table)
    {
        QByteArray verification;
        QByteArrayList lines;
        if (!ReadDatabaseFile(path, verification, lines) || !CheckDatabasePassword(Codec, password, verification))
            return false;
        const TResult<TEntryBlock, TDbReadError> loaded = LoadEntryBlock(Codec, password, lines, table);
        return loaded && loaded.Value() == TEntryBlock::Whole;
    }

    QByteArray FileWithRecordText(const QString& password, const QString& recordText)
    {
        return ::FileWithRecordText(Codec, password, recordText);
    }

    QTemporaryDir Dir;
    TCodec Codec;
};
