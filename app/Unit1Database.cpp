// Opening, closing and saving the database, a new database and the password change, as the main
// window starts them.
#include "app/AppInfo.h"
#include "app/Unit1.h"

#include "app/ApplicationWindows.h"
#include "dbfile/DbFile.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/EntryDialogTexts.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "store/WipeText.h"

#include <QFileInfo>
#include <QLabel>

namespace {
// The messages of the database commands. Line breaks are carriage returns.
const char* const MissingText = "Az adatbázis nem található!";
const char* const NotValidText = "Nem érvényes adatbázis fájl!";
const char* const UnreadableText = "Az adatbázis fájl nem olvasható!";
const char* const SaveFailedText = "Az adatbázis mentése nem sikerült!";
// A damaged file opens with what could be read. Our texts: how many entries, and where the good copy is.
const char* const DamagedText = "Az adatbázis fájl sérült!";
const char* const EntriesReadText = "%1 bejegyzést sikerült beolvasni.";
const char* const BackupKeptText = "A biztonsági másolat megmaradt: %1";
const char* const DamagedCopyText = "A sérült fájlról másolat készült: %1";
const char* const FileSuffix = "tvx";

QString Lines(const char* first, const QString& second)
{
    return QString::fromUtf8(first) + QLatin1Char('\r') + second;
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
    options.DefaultSuffix = QString::fromUtf8(FileSuffix);
    const QString path = Services.GetOpenFileName(options);
    if (path.isEmpty())
        return;
    BezarasClick();
    Db.DbFileName = path;
    OpenDatabaseFile();
}

void TForm1::OpenDatabaseFile()
{
    QString reason;
    const TDbReadStatus status =
        ReadDatabaseFile(Db.DbFileName, Db.VerificationBlock, Db.DbFileLines, &reason, &Db.DbFileBytes);
    if (status == TDbReadStatus::Missing) {
        Services.ShowMessage(Lines(MissingText, Db.DbFileName), FromTopLeft(10, 100));
        return;
    }
    WipeText(Db.DbPassword);
    if (status != TDbReadStatus::Ok) {
        // A file that exists but cannot be read says why; the old program ended with the system's error.
        const QString text = status == TDbReadStatus::Unreadable
                                 ? Lines(UnreadableText, Db.DbFileName + QLatin1Char('\r') + reason)
                                 : Lines(NotValidText, FileNamePart(Db.DbFileName));
        Services.ShowMessage(text, FromTopLeft(10, 100));
        return;
    }
    Windows.dbpassform->ShowFor(Db.DbFileName, FromTopLeft(50, 100));
}

bool TForm1::LoadEntries(const QByteArray& fileBytes)
{
    bool damaged = false;
    const TDbReadStatus status = LoadEntryBlock(Codec, Db.DbPassword, Db.DbFileLines, Entries, &damaged);
    Db.DbFileLines.clear();
    Db.VerificationBlock.clear();
    if (status != TDbReadStatus::Ok) {
        // More records than the table holds: the program never writes such a file, so it is refused
        // whole instead of being cut short, and no database is open.
        Services.ShowMessage(Lines(NotValidText, FileNamePart(Db.DbFileName)), FromTopLeft(10, 100));
        WipeText(Db.DbPassword);
        ClearEntryView();
        SetGroupCaption(QString(), false);
        SetDatabaseControls(false);
        return false;
    }
    ShowLoadedEntries();
    if (damaged)
        KeepBackupOfDamaged(fileBytes);
    else
        Backups.Write(Db.DbFileName, fileBytes); // a failed copy does not stop the open
    return true;
}

// The ".bak" copy of an earlier open may be the only whole one: a damaged file never replaces it. With no
// copy yet, the damaged file is kept, as it may still be recovered.
void TForm1::KeepBackupOfDamaged(const QByteArray& fileBytes)
{
    Backups.Wait(); // a copy still being written counts
    const QString backup = BackupFileName(Db.DbFileName);
    const bool kept = QFileInfo::exists(backup);
    if (!kept)
        Backups.Write(Db.DbFileName, fileBytes);
    const QString read = QString::fromUtf8(EntriesReadText).arg(Entries.EntryCount);
    const QString copy = QString::fromUtf8(kept ? BackupKeptText : DamagedCopyText).arg(backup);
    Services.ShowMessage(Lines(DamagedText, read + QLatin1Char('\r') + copy), FromTopLeft(10, 100));
}

void TForm1::BezarasClick()
{
    ClearEntryView();
    SetGroupCaption(QString(), false);
    Db.DbFileName.clear();
    WipeText(Db.DbPassword);
    Codec.Burn(); // the key and the password it keeps go with the database
    Db.DbSaved = 1;
    SetDatabaseControls(false);
}

void TForm1::ClearEntryView()
{
    Entries.Clear();
    ComboBox1->clear();
    ComboBox1Select(); // an empty list: empty fields, "- / -"
    LabeledEditComment->setToolTip(FCommentHint);
}

TForm1::TSaveResult TForm1::Mentes_Click()
{
    if (Db.DbFileName.isEmpty())
        return SaveAsChosen();
    return SaveTo(Db.DbFileName);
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
    FSaveDialog.DefaultSuffix = QString::fromUtf8(FileSuffix);
    const QString path = Services.GetSaveFileName(FSaveDialog);
    if (path.isEmpty())
        return TSaveResult::Cancelled;
    FSaveDialog.FileName = path;
    return SaveTo(path);
}

// The file is replaced only once the new one is whole. A failure is reported and changes nothing:
// the old file, the file name and the unsaved mark stay, so the user can try again or elsewhere.
TForm1::TSaveResult TForm1::SaveTo(const QString& fileName)
{
    QString reason;
    if (!SaveDatabaseFile(Codec, Db.DbPassword, Entries, fileName, reason, DbSaveHooks)) {
        Services.ShowMessage(Lines(SaveFailedText, reason), FromTopLeft(10, 100));
        return TSaveResult::Failed;
    }
    Db.DbFileName = fileName;
    Db.DbSaved = 1;
    SetGroupCaption(FileNamePart(fileName), false);
    SetDatabaseControls(true);
    return TSaveResult::Saved;
}

bool TForm1::FormCloseQuery()
{
    if (Db.DbSaved == 1)
        return true;
    Windows.dbchanged->show(); // it places itself and keeps the focus off its buttons
    return false;
}

void TForm1::UjAdatbazisClick()
{
    TNewDB& dialog = *Windows.NewDB;
    dialog.move(FromTopLeft(25, 100));
    dialog.show();
    dialog.LabeledEditPass1->setFocus();
}

void TForm1::AdatbazisJelszoModositasClick()
{
    if (!Db.IsOpen()) {
        Services.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, 100));
        return;
    }
    Tdbpasschange& dialog = *Windows.dbpasschange;
    dialog.Labeldbname->setText(FileNamePart(Db.DbFileName));
    dialog.move(FromTopLeft(30, 50));
    dialog.show();
    dialog.LabeledEditOldPass->setFocus();
}
