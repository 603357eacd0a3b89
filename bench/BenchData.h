#pragma once

// The database the benchmarks work on: entries with the field lengths of a real password list and
// Hungarian accented text, the same in every run.
#include "store/Entries.h"
#include "store/Result.h"

inline const QString BenchPassword = QStringLiteral("Titkos jelszó 2024!");

// Entry number `index` (0-based); names are unique.
TEntry BenchEntry(int index);

// Clears the table and fills positions 1..count with BenchEntry(0..count - 1).
void FillBenchTable(TEntryTable& table, int count);

// Writes a database file of entries BenchEntry(0..count - 1) under BenchPassword; a failure says why.
TOutcome WriteBenchDatabase(const QString& path, int count);
