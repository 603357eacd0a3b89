#pragma once

#include "store/Entries.h"

// The tables the killed-save test writes, one per save: the same 10000 names, every other field different
// between odd and even saves, so that a file holding a mix of two is told from either; the first entry's
// comment names the save that wrote it (0: the file the test starts with).
inline constexpr int CrashSaveEntries = MaxEntries;
inline const QString CrashSavePassword = QStringLiteral("összeomlás-próba");

inline TEntry CrashSaveEntry(int round, int i)
{
    const QString n = QString::number(i);
    const QString s = QString::number(round % 2);
    return TEntry{QStringLiteral("oldal ") + n,
                  QStringLiteral("https://oldal%1.hu/%2").arg(n, s),
                  QStringLiteral("felhasználó%1-%2").arg(s, n),
                  QStringLiteral("jelszó-%1-%2").arg(s, n),
                  QStringLiteral("cím%1@példa.hu").arg(s),
                  i == 0 ? QStringLiteral("mentés %1").arg(round) : QStringLiteral("megjegyzés %1").arg(s)};
}

inline void FillCrashSaveTable(TEntryTable& table, int round)
{
    table.Clear();
    for (int i = 0; i < CrashSaveEntries; ++i)
        table.Append(CrashSaveEntry(round, i));
}
