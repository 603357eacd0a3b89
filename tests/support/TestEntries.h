#pragma once

#include "store/Entries.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An entry whose other fields are made from its name; the password is "<name>-jelszó" unless given.
inline TEntry MakeEntry(const QString& name, const QString& url = {}, const std::optional<QString>& password = {},
                        const QString& comment = {})
{
    return {name,
            url,
            name + QStringLiteral("-user"),
            password.value_or(name + QStringLiteral("-jelszó")),
            name + QStringLiteral("@example.com"),
            comment};
}

// Entries with the given names, each with a URL "<name>.hu".
inline std::vector<TEntry> EntriesNamed(const QStringList& names)
{
    std::vector<TEntry> entries;
    for (const QString& name : names)
        entries.push_back(MakeEntry(name, name + QStringLiteral(".hu")));
    return entries;
}

// An entry with every field given, in the table's order; the ones left out are empty.
inline TEntry Entry(const char* name, const char* url = "", const char* user = "", const char* password = "",
                    const char* email = "", const char* comment = "")
{
    return TEntry{QString::fromUtf8(name),     QString::fromUtf8(url),   QString::fromUtf8(user),
                  QString::fromUtf8(password), QString::fromUtf8(email), QString::fromUtf8(comment)};
}
