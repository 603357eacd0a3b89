#pragma once

// Database files for the end-to-end tests, written and read back with the program's own file code.

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "store/Entries.h"

#include <QList>
#include <QString>

#include <ostream>

// Passwords typed through the keyboard stay ASCII.
inline const QString TestPassword = QStringLiteral("Kulcs-42");

inline bool WriteTestDatabase(const QString& path, const QList<TEntry>& entries, const QString& password = TestPassword)
{
    TCodec codec;
    TEntryTable table;
    for (const TEntry& e : entries)
        table.Append(e);
    return SaveDatabaseFile(codec, password, table, path).Ok();
}

// The records of the file in file order; empty when it cannot be read with `password`.
inline QList<TEntry> ReadTestDatabase(const QString& path, const QString& password = TestPassword)
{
    TCodec codec;
    QByteArray verification;
    QByteArrayList lines;
    if (!ReadDatabaseFile(path, verification, lines) || !CheckDatabasePassword(codec, password, verification))
        return {};
    TEntryTable table;
    if (!LoadEntryBlock(codec, password, lines, table))
        return {};
    QList<TEntry> entries;
    for (int i = 1; i <= table.EntryCount; ++i) {
        entries.append(table[i]);
        entries.back().Password = OwnCopy(table[i].Password); // the table wipes its own as it goes
    }
    return entries;
}

inline void PrintTo(const TEntry& e, std::ostream* os)
{
    *os << '{';
    for (const QString* field : {&e.Name, &e.URL, &e.UserName, &e.Password, &e.Email, &e.Comment})
        *os << '"' << field->toStdString() << "\" ";
    *os << '}';
}

inline TEntry TestEntry(const char* name, const char* password, const char* url = "")
{
    return TEntry{QString::fromUtf8(name),
                  QString::fromUtf8(url),
                  QStringLiteral("felhasznalo"),
                  QString::fromUtf8(password),
                  QString(),
                  QString()};
}
