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
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>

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
    FWindows.dbpassform->ShowFor(path, FromTopLeft(50, 100));
}

void TForm1::DatabaseLoaded(const TLoadResult& result)
{
    if (!result) {
        // More records than the table holds: no database is open.
        FServices.ShowMessage(Lines(NotValidText, FDatabase.FileNamePart()), FromTopLeft(10, 100));
        ShowNoDatabase();
        return;
    }
    SetGroupCaption(FDatabase.FileNamePart(), false);
    ShowLoadedEntries();
    const TLoaded& loaded = result.Value();
    if (!loaded.Damaged)
        return;
    const QString read = EntriesReadText.arg(FDatabase.Entries().EntryCount);
    const QString copy = (loaded.BackupKept ? BackupKeptText : DamagedCopyText).arg(loaded.BackupName);
    FServices.ShowMessage(Lines(DamagedText, read + QLatin1Char('\r') + copy), FromTopLeft(10, 100));
}

void TForm1::BezarasClick()
{
    SettleUnsavedChanges([this] { CloseDatabase(); });
}

void TForm1::CloseDatabase()
{
    FDatabase.Close();
    ShowNoDatabase();
}

void TForm1::ShowNoDatabase()
{
    ClearEntryView();
    SetGroupCaption(QString(), false);
    SetDatabaseControls(false);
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
// the old file, the file name and the unsaved mark stay, so the user can try again or elsewhere.
TForm1::TSaveResult TForm1::SaveTo(const QString& fileName)
{
    if (const TOutcome saved = FDatabase.SaveAs(fileName); !saved) {
        FServices.ShowMessage(Lines(SaveFailedText, saved.Reason()), FromTopLeft(10, 100));
        return TSaveResult::Failed;
    }
    SetGroupCaption(FileNamePart(fileName), false);
    SetDatabaseControls(true);
    return TSaveResult::Saved;
}

bool TForm1::FormCloseQuery()
{
    if (FDatabase.IsSaved())
        return true;
    FWindows.dbchanged->Ask([this] { close(); }); // it places itself and keeps the focus off its buttons
    return false;
}

void TForm1::SettleUnsavedChanges(std::function<void()> proceed)
{
    if (FDatabase.IsSaved()) {
        proceed();
        return;
    }
    FWindows.dbchanged->Ask(std::move(proceed));
}

void TForm1::UjAdatbazisClick()
{
    TNewDB& dialog = *FWindows.NewDB;
    dialog.move(FromTopLeft(25, 100));
    dialog.show();
    dialog.LabeledEditPass1->setFocus();
}

void TForm1::ShowNewDatabase()
{
    ClearEntryView();
    GroupBoxMain->setTitle(Unit1Texts::NoFileCaption); // bold or regular stays as it was
    FWindows.ItemAdd->move(FromTopLeft(0, 70));
}

void TForm1::AdatbazisJelszoModositasClick()
{
    if (!FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, 100));
        return;
    }
    Tdbpasschange& dialog = *FWindows.dbpasschange;
    dialog.Labeldbname->setText(FDatabase.FileNamePart());
    dialog.move(FromTopLeft(30, 50));
    dialog.show();
    dialog.LabeledEditOldPass->setFocus();
}
