// Nothing our code gives back to the allocator holds the database password, its key or round keys, or a
// site password: open, save, password change and close as the main window runs them on the file layer.
// Out of reach, and so not driven here: the copies Qt's widgets keep and free of what is typed or shown
// (a line edit's text before setText, its undo history and text layout, the list's and the clipboard's
// texts), and the password prompt's own QString returned by QLineEdit::text().
#include "FreedMemoryScan.h"

#include "cipher/Aes.h"
#include "cipher/Codec.h"
#include "database/Database.h"
#include "dbfile/DbFile.h"
#include "store/Entries.h"
#include "store/WipeText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <utility>

namespace {
constexpr char OldPassword[] = "Qz7-regi-Jelszo-w9K";
constexpr char NewPassword[] = "Xv4-uj-Jelszo-Tm2Lp";
constexpr int Sites = 40;

// Everything the scan looks for, in static storage so that none of it is itself released.
struct TSecret
{
    std::array<char, 24> Ansi{};
    std::array<char16_t, 24> Utf16{};
    std::array<std::uint8_t, 32> Seed{};
    std::array<std::uint8_t, 16 * 14> RoundKeys{};
};
TSecret Passwords[2];
std::array<std::array<char, 24>, Sites> SiteAnsi;
std::array<std::array<char16_t, 24>, Sites> SiteUtf16;

void WatchText(const char* text, std::array<char, 24>& ansi, std::array<char16_t, 24>& utf16, const char* what)
{
    const std::size_t size = std::strlen(text);
    std::copy(text, text + size, ansi.begin());
    std::copy(text, text + size, utf16.begin());
    FreedMemoryScan::Watch(ansi.data(), size, what);
    FreedMemoryScan::Watch(utf16.data(), size * sizeof(char16_t), what);
}

// The key is SHA-1 of the password's code page bytes, then its first 12 bytes again.
void WatchKey(const char* password, TSecret& secret)
{
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(password, std::strlen(password), secret.Seed.data(), &length, EVP_sha1(), nullptr), 1);
    std::copy(secret.Seed.begin(), secret.Seed.begin() + 12, secret.Seed.begin() + 20);
    FreedMemoryScan::Watch(secret.Seed.data(), 16, "key seed");
    const TAESKey key(256, secret.Seed);
    const auto schedule = key.EncryptionSchedule();
    std::memcpy(secret.RoundKeys.data(), schedule.data() + 4, secret.RoundKeys.size());
    for (int round = 0; round < 14; ++round)
        FreedMemoryScan::Watch(secret.RoundKeys.data() + 16 * round, 16, "round key");
}

QString SitePassword(int i)
{
    return QStringLiteral("oldal-%1-titok-Kq8").arg(i, 3, 10, QLatin1Char('0'));
}

// A password as a field gives it: a buffer of its own.
QString Typed(const char* password)
{
    return QString::fromLatin1(password);
}
} // namespace

TEST(SecretRelease, OpenSaveChangeAndCloseReleaseNoSecret)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titkok.tvx"));
    {
        TCodec codec;
        TEntryTable table;
        for (int i = 0; i < Sites; ++i)
            table.Append(TEntry{QStringLiteral("Oldal %1").arg(i), QStringLiteral("oldal.hu"), QStringLiteral("eva"),
                                SitePassword(i), QString(), QString()});
        QString reason;
        ASSERT_TRUE(SaveDatabaseFile(codec, Typed(OldPassword), table, path, reason));
    }

    WatchText(OldPassword, Passwords[0].Ansi, Passwords[0].Utf16, "database password");
    WatchText(NewPassword, Passwords[1].Ansi, Passwords[1].Utf16, "new database password");
    WatchKey(OldPassword, Passwords[0]);
    WatchKey(NewPassword, Passwords[1]);
    for (int i = 0; i < Sites; ++i) {
        const QByteArray text = SitePassword(i).toLatin1();
        WatchText(text.constData(), SiteAnsi[static_cast<std::size_t>(i)], SiteUtf16[static_cast<std::size_t>(i)],
                  "site password");
    }

    auto codec = std::make_unique<TCodec>();
    auto table = std::make_unique<TEntryTable>();
    TDatabaseState db;
    FreedMemoryScan::Start();
    // Open: the file, the password checked, the entries loaded.
    QString reason;
    ASSERT_EQ(ReadDatabaseFile(path, db.VerificationBlock, db.DbFileLines, &reason, &db.DbFileBytes),
              TDbReadStatus::Ok);
    QString typed = Typed(OldPassword);
    ASSERT_TRUE(CheckDatabasePassword(*codec, typed, db.VerificationBlock));
    db.DbPassword = std::exchange(typed, QString());
    ASSERT_EQ(LoadEntryBlock(*codec, db.DbPassword, db.DbFileLines, *table), TDbReadStatus::Ok);
    db.DbFileLines.clear();
    db.VerificationBlock.clear();
    db.DbFileBytes.clear();
    ASSERT_EQ(table->EntryCount, Sites);
    // An entry deleted, the database saved.
    table->Remove(Sites);
    ASSERT_TRUE(SaveDatabaseFile(*codec, db.DbPassword, *table, path, reason));
    // The password changed and saved at once, the old one wiped.
    QString oldPassword = std::exchange(db.DbPassword, Typed(NewPassword));
    ASSERT_TRUE(SaveDatabaseFile(*codec, db.DbPassword, *table, path, reason));
    WipeText(oldPassword);
    // Closed.
    table->Clear();
    WipeText(db.DbPassword);
    codec->Burn();
    // The program's own end: the codec and the table go.
    codec.reset();
    table.reset();
    FreedMemoryScan::Stop();

    EXPECT_EQ(FreedMemoryScan::Findings(), 0)
        << "released memory held a " << (FreedMemoryScan::FirstFinding() ? FreedMemoryScan::FirstFinding() : "");
    FreedMemoryScan::Forget();
}

// The scan itself: a secret released unwiped is found.
TEST(SecretRelease, TheScanFindsAnUnwipedRelease)
{
    static std::array<char, 24> ansi;
    static std::array<char16_t, 24> utf16;
    WatchText(OldPassword, ansi, utf16, "database password");
    FreedMemoryScan::Start();
    {
        QString copy = Typed(OldPassword);
    }
    FreedMemoryScan::Stop();
    EXPECT_GT(FreedMemoryScan::Findings(), 0);
    FreedMemoryScan::Forget();
}
