// Opening, closing and saving the database, a new database and the password change, as the main
// window starts them.
#include "app/AppInfo.h"
#include "app/Unit1.h"

#include "app/ApplicationWindows.h"
#include "app/Unit1Texts.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/EntryDialogTexts.h"
#include "dialogs/item_add.h"
#include "store/WipeText.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <memory>
#include <utility>

namespace {
// The messages of the database commands. Line breaks are carriage returns.
const QString MissingText = QStringLiteral("Az adatbázis nem található!");
const QString NotValidText = QStringLiteral("Nem érvényes adatbázis fájl!");
const QString UnreadableText = QStringLiteral("Az adatbázis fájl nem olvasható!");
const QString SaveFailedText = QStringLiteral("Az adatbázis mentése nem sikerült!");
// A damaged file opens with what could be read. Our texts: how many entries, and where the good copy is.
const QString DamagedText = QStringLiteral("Az adatbázis fájl sérült!");
const QString EntriesReadText = QStringLiteral("%1 bejegyzést sikerült beolvasni.");
const QString BackupKeptText = QStringLiteral("A biztonsági másolat megmaradt: %1");
const QString DamagedCopyText = QStringLiteral("A sérült fájlról másolat készült: %1");
const QString NoDamagedCopyText = QStringLiteral("A sérült fájlról nem készült másolat!"); // and why, on the next line
// Another program (a sync tool, another computer) wrote the file since it was opened or saved here. Our
// texts: overwrite it, or keep the changes unsaved for "Mentés másként".
const QString ChangedOnDiskText = QStringLiteral("Az adatbázis fájlt időközben egy másik program megváltoztatta!");
const QString OverwriteQuestion = QStringLiteral("Felülírod a mentéssel?");
const QString OverwriteButton = QStringLiteral("&Felülírás");
const QString CancelButton = QStringLiteral("&Mégse");
const QString FileSuffix = QStringLiteral("tvx");

QString Lines(const QString& first, const QString& second)
{
    return first + QLatin1Char('\r') + second;
}

QString FileNamePart(const QString& path)
{
    return QFileInfo(path).fileName();
}
} // namespace

void TForm1::MegnyitasClick()
{
    TFileDialogOptions options; // the current folder, no file name
    options.Filter = AppInfo::DatabaseFilter();
    options.DefaultSuffix = FileSuffix;
    const QString path = FServices.GetOpenFileName(options);
    if (path.isEmpty())
        return;
    SettleUnsavedChanges([this, path] { OpenInPlace(path); });
}

void TForm1::OpenInPlace(const QString& path)
{
    CloseDatabase();
    OpenDatabaseFile(path);
}

void TForm1::OpenDatabaseFile(const QString& path)
{
    const TDbReadResult read = FDatabase.ReadFile(path);
    if (!read && read.Kind() == TDbReadError::Missing) {
        FServices.ShowMessage(Lines(MissingText, path), FromTopLeft(10, 100));
        return;
    }
    if (!read) {
        // A file that exists but cannot be read says why; the old program ended with the system's error.
        const QString text = read.Kind() == TDbReadError::Unreadable
                                 ? Lines(UnreadableText, path + QLatin1Char('\r') + read.Reason())
                                 : Lines(NotValidText, FileNamePart(path));
        FServices.ShowMessage(text, FromTopLeft(10, 100));
        return;
    }
    FWindows.dbpassform->Open(path);
}

void TForm1::DatabaseLoaded(const TLoadResult& result)
{
    if (!result) {
        // More records than the table holds: no database is open.
        FServices.ShowMessage(Lines(NotValidText, FDatabase.FileNamePart()), FromTopLeft(10, 100));
        return;
    }
    const TLoaded& loaded = result.Value();
    if (!loaded.Damaged)
        return;
    const QString read = EntriesReadText.arg(FDatabase.Entries().EntryCount);
    QString copy;
    switch (loaded.Backup) {
    case TDamagedCopy::Kept:
        copy = BackupKeptText.arg(loaded.BackupName);
        break;
    case TDamagedCopy::Made:
        copy = DamagedCopyText.arg(loaded.BackupName);
        break;
    case TDamagedCopy::NotMade:
        copy = Lines(NoDamagedCopyText, loaded.BackupFailure);
        break;
    }
    FServices.ShowMessage(Lines(DamagedText, read + QLatin1Char('\r') + copy), FromTopLeft(10, 100));
}

void TForm1::BezarasClick()
{
    SettleUnsavedChanges([this] { CloseDatabase(); });
}

void TForm1::CloseDatabase()
{
    FDatabase.Close();
}

void TForm1::ClearEntryView()
{
    ComboBox1->clear();
    ComboBox1Select(); // an empty list: empty fields, "- / -"
    LabeledEditComment->setToolTip(FCommentHint);
}

TForm1::TSaveResult TForm1::Mentes_Click()
{
    if (FDatabase.FileName().isEmpty())
        return SaveAsChosen();
    if (FDatabase.FileChangedOnDisk() && !ConfirmOverwriteChanged())
        return TSaveResult::Cancelled;
    return SaveTo(FDatabase.FileName());
}

bool TForm1::ConfirmOverwriteChanged()
{
    const QString text = Lines(ChangedOnDiskText, FDatabase.FileName() + QLatin1Char('\r') + OverwriteQuestion);
    return FServices.AskQuestion(text, OverwriteButton, CancelButton, FromTopLeft(10, 100));
}

TForm1::TSaveResult TForm1::MentesmaskentClick()
{
    FSaveDialog.Directory.clear(); // the current folder
    FSaveDialog.FileName.clear();
    return SaveAsChosen();
}

TForm1::TSaveResult TForm1::SaveAsChosen()
{
    FSaveDialog.Filter = AppInfo::DatabaseFilter();
    FSaveDialog.DefaultSuffix = FileSuffix;
    const QString path = FServices.GetSaveFileName(FSaveDialog);
    if (path.isEmpty())
        return TSaveResult::Cancelled;
    FSaveDialog.FileName = path;
    return SaveTo(path);
}

// The file is replaced only once the new one is whole. A failure is reported and changes nothing:
// the old file, the file name and the unsaved mark stay, so the user can try again or elsewhere. A file that
// took the name but whose folder could not be synced is no failed save: the writer's own words say so.
TForm1::TSaveResult TForm1::SaveTo(const QString& fileName)
{
    const TWriteOutcome saved = FDatabase.SaveAs(fileName);
    if (saved)
        return TSaveResult::Saved;
    if (saved.Kind() == TWriteFailure::NotSynced) {
        FServices.ShowMessage(saved.Reason(), FromTopLeft(10, 100));
        return TSaveResult::NotSynced;
    }
    FServices.ShowMessage(Lines(SaveFailedText, saved.Reason()), FromTopLeft(10, 100));
    return TSaveResult::Failed;
}

void TForm1::SettleUnsavedChanges(std::function<void()> command)
{
    if (FDatabase.IsSaved()) {
        command();
        return;
    }
    FCommandAfterPrompt = std::move(command); // a new question replaces a waiting one
    FWindows.dbchanged->Ask();                // it places itself and keeps the focus off its buttons
}

// "Igen" saves first and "Nem" drops the changes; then the prompt goes and the command runs. A save that was
// cancelled or failed keeps the prompt up with the command waiting for another answer. So does a file
// written whose folder could not be synced: the changes may not outlive a power cut, so the table is not
// dropped on their account; "Igen" again tries once more, "Nem" goes on with the file as written. The
// prompt's close box drops the command and keeps the changes.
void TForm1::UnsavedChangesAnswered(TUnsavedAnswer answer)
{
    switch (answer) {
    case TUnsavedAnswer::Cancel:
        FCommandAfterPrompt = {};
        return;
    case TUnsavedAnswer::Save:
        if (SaveDatabase() != TSaveResult::Saved)
            return;
        break;
    case TUnsavedAnswer::Discard: {
        // The one place the caption does not follow the unsaved mark: it is left to the command that
        // follows, so that a new database keeps the caption's type, bold or regular.
        const QSignalBlocker captionStays(FDatabase);
        FDatabase.DiscardChanges();
        break;
    }
    }
    const std::function<void()> command = std::exchange(FCommandAfterPrompt, {});
    FWindows.dbchanged->Dismiss();
    if (command)
        command();
}

void TForm1::UjAdatbazisClick()
{
    FWindows.NewDB->Open();
}

// The new database's dialog took a password. Unsaved changes of the open database are settled first; the
// password waits for that in a copy of its own, wiped however the question ends. The empty database is
// then named and written at once.
void TForm1::StartNewDatabase(const QString& password)
{
    auto kept = std::make_shared<TWipedText>(OwnCopy(password));
    SettleUnsavedChanges([this, kept] {
        FDatabase.New(kept->Text);
        FWindows.ItemAdd->move(FromTopLeft(0, 70));
        MentesmaskentClick();
    });
}

void TForm1::AdatbazisJelszoModositasClick()
{
    if (!FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, 100));
        return;
    }
    FWindows.dbpasschange->Open();
}

// The new password goes into force and the database is saved under it at once, with the save's usual
// questions and messages. A save that failed or was cancelled puts the old password back, as the file is
// still under it: the password changes only together with its file. A file that took the name but whose
// folder could not be synced is under the new password, which therefore stays.
TForm1::TSaveResult TForm1::SaveUnderNewPassword(const QString& password)
{
    const TWipedText previous(FDatabase.SwapPassword(password));
    const TSaveResult result = Mentes_Click();
    if (result != TSaveResult::Saved && result != TSaveResult::NotSynced)
        const TWipedText refused(FDatabase.SwapPassword(previous.Text));
    return result;
}
