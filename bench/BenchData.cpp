/*
 * Builds the benchmark entries so that they are the same in every run. Each entry draws its name,
 * URL, user name, password, e-mail and comment from a Mersenne Twister seeded by its index alone,
 * so entry i never depends on how many entries were made before it. FillBenchTable appends the
 * entries in index order, and WriteBenchDatabase puts them into a new database and saves it the
 * way the program does.
 */
#include "BenchData.h"
#include "tests/support/DatabaseTestAccess.h"

#include "database/Database.h"

#include <array>
#include <random>

namespace {

constexpr std::array<const char*, 16> Words = {
    "Árvíztűrő", "tükörfúrógép", "Bank", "Webáruház", "Könyvtár", "Posta", "Egészségpénztár", "Fórum",
    "Közüzem",   "Gázművek",     "Mozi", "Utazás",    "Étterem",  "Óvoda", "Szövetkezet",     "Műhely",
};
constexpr std::array<const char*, 8> Domains = {"pelda.hu", "bank.hu",   "webshop.hu",  "posta.hu",
                                                "forum.hu", "gmail.com", "freemail.hu", "citromail.hu"};
constexpr std::array<const char*, 6> Comments = {
    "",
    "régi jelszó: lásd füzet",
    "kétlépcsős azonosítás a telefonon, tartalék kódok a fiókban",
    "számla minden hónap 5-én",
    "ügyfélszolgálat: 06-1-234-5678, ügyintéző: Kovács Éva",
    "lejár: 2025. december",
};

QString Word(std::mt19937& random)
{
    return QString::fromUtf8(Words[random() % Words.size()]);
}

QString RandomPassword(std::mt19937& random)
{
    static const QString Characters =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#%&*+-=?@_");
    QString password;
    // The length is 10 + (0..10), so 10 to 20 characters. The character set leaves out l, I, O, 0
    // and 1.
    for (std::size_t length = 10 + random() % 11; length > 0; --length)
        password += Characters[static_cast<qsizetype>(random() % Characters.size())];
    return password;
}

} // namespace

TEntry BenchEntry(int index)
{
    // Index 0 gives seed 12345. Each index has its own stream, so BenchEntry(5) is the same with
    // or without entries 0 to 4.
    std::mt19937 random(static_cast<unsigned>(index) * 2654435761u + 12345u);
    TEntry entry;
    // The trailing index keeps names unique when both words repeat.
    entry.Name = Word(random) + u' ' + Word(random) + u' ' + QString::number(index);
    const QString domain = QString::fromLatin1(Domains[random() % Domains.size()]);
    entry.URL = QStringLiteral("https://www.%1/belepes?oldal=%2").arg(domain).arg(index);
    entry.UserName = QStringLiteral("felhasznalo.%1").arg(random() % 100000);
    entry.Password = RandomPassword(random);
    // 5 + random() % 3 picks only Domains[5], [6] or [7], the last three entries.
    entry.Email = QStringLiteral("kovacs.gabor%1@%2").arg(random() % 1000).arg(Domains[5 + random() % 3]);
    entry.Comment = QString::fromUtf8(Comments[random() % Comments.size()]);
    return entry;
}

void FillBenchTable(TEntryTable& table, int count)
{
    table.Clear();
    for (int i = 0; i < count; ++i)
        table.Append(BenchEntry(i));
}

TOutcome WriteBenchDatabase(const QString& path, int count)
{
    TDatabase database; // as the program saves a new database of these entries
    database.New(BenchPassword);
    FillBenchTable(TDatabaseTestAccess::Entries(database), count);
    return WithoutKind(database.SaveAs(path));
}
