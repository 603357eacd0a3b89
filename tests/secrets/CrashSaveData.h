#pragma once

#include "store/Entries.h"

// The two tables the killed-save test writes in turn: the same 10000 names, every other field different,
// so that a file holding a mix of them is told from either.
inline constexpr int CrashSaveEntries = MaxEntries;
inline const QString CrashSavePassword = QStringLiteral("összeomlás-próba");

inline TEntry CrashSaveEntry(int set, int i)
{
    const QString n = QString::number(i);
    const QString s = QString::number(set);
    return TEntry{QStringLiteral("oldal ") + n,
                  QStringLiteral("https://oldal%1.hu/%2").arg(n, s),
                  QStringLiteral("felhasználó%1-%2").arg(s, n),
                  QStringLiteral("jelszó-%1-%2").arg(s, n),
                  QStringLiteral("cím%1@példa.hu").arg(s),
                  QStringLiteral("megjegyzés %1").arg(s)};
}

inline void FillCrashSaveTable(TEntryTable& table, int set)
{
    table.Clear();
    for (int i = 0; i < CrashSaveEntries; ++i)
        table.Append(CrashSaveEntry(set, i));
}
