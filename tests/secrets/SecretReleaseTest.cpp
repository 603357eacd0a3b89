// Nothing the program gives back to the allocator holds a database password, its key or round keys, or a
// site password: the database object and the window commands run open, show, copy, edit, delete, save,
// password change, new database and close on a database large enough for the key-stream worker.
// Out of reach, and so not driven here: the copies Qt's widgets keep and free of what is typed or shown in
// the clear (a line edit's text as it is typed, its undo history, the text layout of an unmasked field), and
// what the system's clipboard service copies. The passwords are handed over as a field hands them: in a
// buffer the caller owns and wipes.
#include "FileGrowth.h"
#include "FreedMemoryScan.h"
#include "support/DatabaseTestAccess.h"

#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "cipher/Aes.h"
#include "database/Database.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/MailMenu.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "store/Entries.h"
#include "store/WipeText.h"
#include "support/FakeServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {
constexpr char OldPassword[] = "Qz7-regi-Jelszo-w9K";
constexpr char NewPassword[] = "Xv4-uj-Jelszo-Tm2Lp";
constexpr char OtherPassword[] = "Pw5-masik-Jelszo-Hn8";
// Every site password holds it, so two patterns watch all of them.
constexpr char SiteMark[] = "~Kq8-oldal-titok~";
constexpr int Sites = MaxEntries; // enough key stream for the worker thread

// Everything the scan looks for, in static storage so that none of it is itself released.
struct TSecret
{
    std::array<char, 24> Ansi{};
    std::array<char16_t, 24> Utf16{};
    std::array<std::uint8_t, 32> Seed{};
    std::array<std::uint8_t, 16 * 14> RoundKeys{};
};
TSecret Passwords[3];
TSecret SiteSecret;

void WatchText(const char* text, TSecret& secret, const char* what)
{
    const std::size_t size = std::strlen(text);
    std::copy(text, text + size, secret.Ansi.begin());
    std::copy(text, text + size, secret.Utf16.begin());
    ASSERT_TRUE(FreedMemoryScan::Watch(secret.Ansi.data(), size, what));
    ASSERT_TRUE(FreedMemoryScan::Watch(secret.Utf16.data(), size * sizeof(char16_t), what));
}

// The key is SHA-1 of the password's code page bytes, then its first 12 bytes again.
void WatchKey(const char* password, TSecret& secret)
{
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(password, std::strlen(password), secret.Seed.data(), &length, EVP_sha1(), nullptr), 1);
    std::copy(secret.Seed.begin(), secret.Seed.begin() + 12, secret.Seed.begin() + 20);
    ASSERT_TRUE(FreedMemoryScan::Watch(secret.Seed.data(), 16, "key seed"));
    const TAESKey key(256, secret.Seed);
    const auto schedule = key.EncryptionSchedule();
    std::memcpy(secret.RoundKeys.data(), schedule.data() + 4, secret.RoundKeys.size());
    for (int round = 0; round < 14; ++round)
        ASSERT_TRUE(FreedMemoryScan::Watch(secret.RoundKeys.data() + 16 * round, 16, "round key"));
}

void WatchAll()
{
    const char* passwords[] = {OldPassword, NewPassword, OtherPassword};
    const char* names[] = {"database password", "new database password", "other database password"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(WatchText(passwords[i], Passwords[i], names[i]));
        ASSERT_NO_FATAL_FAILURE(WatchKey(passwords[i], Passwords[i]));
    }
    WatchText(SiteMark, SiteSecret, "site password");
}

// The test's own secrets are made in one allocation each and wiped when they go, so that making them leaves
// nothing behind that a later release by someone else could show.
QString SitePassword(int i)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d%s%d", i, SiteMark, i);
    return QString::fromLatin1(text);
}

TEntry Site(int i, const QString& password)
{
    return {QStringLiteral("Oldal %1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("oldal.hu"),
            QStringLiteral("eva"),
            password,
            QString(),
            QStringLiteral("megjegyzés")};
}

// What a field hands over: a buffer of its own, which the field (here the test) wipes when it lets it go.
struct TTyped
{
    explicit TTyped(const char* text) : Text(QString::fromLatin1(text)) {}
    explicit TTyped(QString text) : Text(std::move(text)) {}
    ~TTyped() { WipeText(Text); }
    TTyped(const TTyped&) = delete;
    TTyped& operator=(const TTyped&) = delete;
    QString Text;
};

// Every test opens a copy of one file: Sites entries under OldPassword, written before anything is watched.
class ProgramSecrets : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Folder = std::make_unique<QTemporaryDir>();
        const TTyped oldPassword(OldPassword);
        TDatabase database;
        database.New(oldPassword.Text);
        for (int i = 0; i < Sites; ++i) {
            const TTyped password(SitePassword(i));
            TDatabaseTestAccess::Entries(database).Append(Site(i, password.Text));
        }
        const TWriteOutcome saved = database.SaveAs(Folder->filePath(QStringLiteral("minta.tvx")));
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
    }
    static void TearDownTestSuite() { Folder.reset(); }

    void SetUp() override
    {
        Path = Folder->filePath(
            QStringLiteral("%1.tvx").arg(testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(QFile::copy(Folder->filePath(QStringLiteral("minta.tvx")), Path));
        ASSERT_NO_FATAL_FAILURE(WatchAll());
    }
    void TearDown() override { FreedMemoryScan::Forget(); }

    static void ExpectNothingFound()
    {
        EXPECT_EQ(FreedMemoryScan::Findings(), 0)
            << "released memory held a " << (FreedMemoryScan::FirstFinding() ? FreedMemoryScan::FirstFinding() : "");
        if (FreedMemoryScan::Findings() > 0)
            FreedMemoryScan::PrintFirstStack();
    }

    static inline std::unique_ptr<QTemporaryDir> Folder;
    QString Path;
};

// A file's bytes in one allocation of their own, which the caller wipes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray bytes(file.size(), Qt::Uninitialized);
    bytes.truncate(std::max<qint64>(file.read(bytes.data(), bytes.size()), 0));
    return bytes;
}

// Writes `bytes` as the file's new content through no buffer of ours.
bool WriteFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

// Opens the file as the program does: read, the password checked, the entries loaded, the ".bak" written.
void Open(TDatabase& database, const QString& path, const QString& password)
{
    ASSERT_TRUE(database.ReadFile(path));
    ASSERT_TRUE(database.CheckPassword(password));
    const TLoadResult loaded = database.Load(password);
    ASSERT_TRUE(loaded && !loaded.Value().Damaged);
    TDatabaseTestAccess::WaitForBackups(database);
    ASSERT_GE(database.Entries().EntryCount, Sites - 1);
}

// Opens the file through the password prompt, as a user does.
void OpenInWindow(TApplicationWindows& windows, const QString& path, const QString& password)
{
    windows.Form1->OpenDatabaseFile(path);
    windows.dbpassform->LabeledEditPass->setText(password);
    windows.dbpassform->ButtonOkClick();
    TDatabaseTestAccess::WaitForBackups(windows.Form1->Database());
    ASSERT_GE(windows.Form1->Database().Entries().EntryCount, Sites - 1);
}
} // namespace

TEST_F(ProgramSecrets, TheDatabaseObjectReleasesNoSecret)
{
    TTyped oldPassword(OldPassword);
    TTyped newPassword(NewPassword);
    TTyped otherPassword(OtherPassword);
    TTyped changedPassword(SitePassword(Sites));
    const TEntry changed = Site(Sites, changedPassword.Text);
    FreedMemoryScan::Start();
    {
        auto database = std::make_unique<TDatabase>();
        // Opened, an entry's password changed, another entry deleted, saved; the password changed and saved.
        ASSERT_NO_FATAL_FAILURE(Open(*database, Path, oldPassword.Text));
        database->Replace(1, changed);
        database->Remove(Sites);
        ASSERT_TRUE(database->SaveAs(Path));
        ASSERT_TRUE(database->CheckPasswordChange(oldPassword.Text, newPassword.Text, newPassword.Text));
        {
            const TWipedText previous(database->SwapPassword(newPassword.Text));
            ASSERT_TRUE(database->SaveAs(Path));
        }
        database->Close();
        // An open given up at a wrong password; a new database, closed.
        ASSERT_TRUE(database->ReadFile(Path));
        ASSERT_FALSE(database->CheckPassword(oldPassword.Text));
        database->CancelOpen();
        database->New(otherPassword.Text);
        database->Close();
        // Opened again, and the program ends with it open.
        ASSERT_NO_FATAL_FAILURE(Open(*database, Path, newPassword.Text));
    }
    FreedMemoryScan::Stop();
    ExpectNothingFound();
}

TEST_F(ProgramSecrets, TheWindowCommandsReleaseNoSecret)
{
    TTyped oldPassword(OldPassword);
    TTyped newPassword(NewPassword);
    TTyped otherPassword(OtherPassword);
    TTyped sitePassword(SitePassword(Sites));
    TFakeServices services;
    FreedMemoryScan::Start();
    {
        auto windows = std::make_unique<TApplicationWindows>(services);
        TForm1& form = *windows->Form1;
        form.show();
        // Opened; the first entry shown and its password copied.
        ASSERT_NO_FATAL_FAILURE(OpenInWindow(*windows, Path, oldPassword.Text));
        QTest::mouseClick(form.ImageClipboard, Qt::LeftButton);
        // Another entry shown, its password changed in the edit dialog; the last entry deleted; saved.
        form.ComboBox1->setCurrentIndex(1);
        form.ShowChosenEntry();
        form.BejegyzesSzerkeszteseClick();
        windows->ItemEdit->LabeledEditPass->setText(sitePassword.Text);
        windows->ItemEdit->OKBtnClick();
        form.ComboBox1->setCurrentIndex(Sites - 1);
        form.ShowChosenEntry();
        form.BejegyzesTorleseClick();
        windows->ItemErase->OKBtnClick();
        ASSERT_EQ(form.SaveDatabase(), TSaveResult::Saved);
        // The password changed, which saves.
        form.AdatbazisJelszoModositasClick();
        windows->dbpasschange->LabeledEditOldPass->setText(oldPassword.Text);
        windows->dbpasschange->LabeledEditNewPass1->setText(newPassword.Text);
        windows->dbpasschange->LabeledEditNewPass2->setText(newPassword.Text);
        windows->dbpasschange->ButtonOkClick();
        ASSERT_TRUE(form.Database().IsSaved());
        // A new database in its place (its save dialog cancelled), closed.
        form.UjAdatbazisClick();
        windows->NewDB->LabeledEditPass1->setText(otherPassword.Text);
        windows->NewDB->LabeledEditPass2->setText(otherPassword.Text);
        windows->NewDB->OKButtonClick();
        form.BezarasClick();
        // Opened again, and the program ends with it open.
        ASSERT_NO_FATAL_FAILURE(OpenInWindow(*windows, Path, newPassword.Text));
        form.close();
        windows.reset();
    }
    FreedMemoryScan::Stop();
    ExpectNothingFound();
}

// The e-mail suggestions offer a password that looks like an address: the menu's copies of it, its items
// included, are wiped when a close and a new database empty the table.
TEST(SecretRelease, TheMailMenuReleasesNoPasswordItOffered)
{
    static TSecret address;
    constexpr char AddressPassword[] = "Qz7.titok@ceg-Hn8.hu";
    ASSERT_NO_FATAL_FAILURE(WatchText(AddressPassword, address, "password offered as an address"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cimek.tvx"));
    const TTyped databasePassword(OldPassword);
    const TTyped otherPassword(OtherPassword);
    {
        const TTyped password(AddressPassword);
        TDatabase database;
        database.New(databasePassword.Text);
        TDatabaseTestAccess::Entries(database).Append(Site(1, password.Text));
        ASSERT_TRUE(database.SaveAs(path));
    }
    TFakeServices services;
    FreedMemoryScan::Start();
    {
        auto windows = std::make_unique<TApplicationWindows>(services);
        TForm1& form = *windows->Form1;
        form.show();
        form.OpenDatabaseFile(path);
        windows->dbpassform->LabeledEditPass->setText(databasePassword.Text);
        windows->dbpassform->ButtonOkClick();
        TDatabaseTestAccess::WaitForBackups(form.Database());
        // The add dialog's e-mail field opens the menu, which shows its one item.
        form.BejegyzesHozzadasaClick();
        form.MailMenu().PopupAt(windows->ItemAdd->pos(), TMailTarget::ItemAddEmail);
        EXPECT_EQ(form.MailMenu().actions().size(), 1);
        form.MailMenu().close();
        windows->ItemAdd->close();
        form.BezarasClick();
        form.UjAdatbazisClick();
        windows->NewDB->LabeledEditPass1->setText(otherPassword.Text);
        windows->NewDB->LabeledEditPass2->setText(otherPassword.Text);
        windows->NewDB->OKButtonClick(); // its save dialog cancelled
        EXPECT_TRUE(form.MailMenu().Addresses().isEmpty());
        windows.reset();
    }
    FreedMemoryScan::Stop();
    EXPECT_EQ(FreedMemoryScan::Findings(), 0)
        << "released memory held a " << (FreedMemoryScan::FirstFinding() ? FreedMemoryScan::FirstFinding() : "");
    FreedMemoryScan::Forget();
}

// The export writes the entries in the clear and the import reads them: neither may leave them behind.
TEST_F(ProgramSecrets, ExportAndImportReleaseNoSecret)
{
    TTyped oldPassword(OldPassword);
    TTyped importPassword(OtherPassword);
    FreedMemoryScan::Start();
    {
        auto database = std::make_unique<TDatabase>();
        ASSERT_NO_FATAL_FAILURE(Open(*database, Path, oldPassword.Text));
        const TOutcome exported = database->Export();
        ASSERT_TRUE(exported) << exported.Reason().toStdString();
        const QString exportPath = database->ExportPath();
        database->Close();
        const TResult<TImportCounts> imported = database->Import(exportPath, importPassword.Text);
        ASSERT_TRUE(imported) << imported.Reason().toStdString();
        database->Close();
    }
    FreedMemoryScan::Stop();
    ExpectNothingFound();
}

// A file still being written as it is read, by a sync tool say: the open and the import read all of it, what
// was written after they took its size too, and the import leaves none of its site passwords in a block
// given back.
TEST_F(ProgramSecrets, AFileGrowingWhileReadIsReadWholeAndReleasesNoSecret)
{
    TTyped oldPassword(OldPassword);
    TTyped importPassword(OtherPassword);
    QString exportPath;
    {
        TDatabase database;
        ASSERT_NO_FATAL_FAILURE(Open(database, Path, oldPassword.Text));
        ASSERT_TRUE(database.Export());
        exportPath = database.ExportPath();
    }
    // Each file holds its first third when the reader comes; the rest is appended at its first read.
    QByteArray wholeDatabase = FileBytes(Path);
    QByteArray wholeExport = FileBytes(exportPath);
    const auto firstThird = [](const QString& path, const QByteArray& whole) {
        ASSERT_TRUE(WriteFile(path, QByteArrayView(whole).first(whole.size() / 3)));
        const QByteArrayView rest = QByteArrayView(whole).sliced(whole.size() / 3);
        ASSERT_TRUE(FileGrowth::Arm(QFile::encodeName(path).constData(), rest.data(), rest.size()));
    };
    ASSERT_NO_FATAL_FAILURE(firstThird(Path, wholeDatabase));
    FreedMemoryScan::Start();
    {
        auto database = std::make_unique<TDatabase>();
        // Every entry, and no damage.
        ASSERT_NO_FATAL_FAILURE(Open(*database, Path, oldPassword.Text));
        EXPECT_TRUE(FileGrowth::Appended());
        database->Close();
        ASSERT_NO_FATAL_FAILURE(firstThird(exportPath, wholeExport));
        const TResult<TImportCounts> imported = database->Import(exportPath, importPassword.Text);
        EXPECT_TRUE(FileGrowth::Appended());
        ASSERT_TRUE(imported) << imported.Reason().toStdString();
        EXPECT_EQ(imported.Value().Imported, Sites);
        database->Close();
    }
    FreedMemoryScan::Stop();
    ExpectNothingFound();
    WipeBytes(wholeExport);
    WipeBytes(wholeDatabase);
}

// The scan itself: a secret released unwiped is found.
TEST(SecretRelease, TheScanFindsAnUnwipedRelease)
{
    static TSecret secret;
    WatchText(OldPassword, secret, "database password");
    FreedMemoryScan::Start();
    {
        QString copy = QString::fromLatin1(OldPassword);
    }
    FreedMemoryScan::Stop();
    EXPECT_GT(FreedMemoryScan::Findings(), 0);
    FreedMemoryScan::Forget();
}
