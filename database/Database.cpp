#include "database/Database.h"

#include "database/DatabaseParts.h"
#include "dbfile/DbFile.h"
#include "store/WipeText.h"
#include "textio/TextExport.h"

#include <QCollator>
#include <QFileInfo>

#include <utility>

TDatabase::TDatabase(QObject* parent) : QObject(parent), FParts(std::make_unique<TParts>()) {}

TDatabase::~TDatabase()
{
    WipeText(FState.DbPassword);
}

void TDatabase::SetPassword(const QString& password)
{
    const bool wasOpen = FState.IsOpen();
    WipeText(FState.DbPassword);
    if (!password.isEmpty())
        FState.DbPassword = OwnCopy(password);
    if (wasOpen != FState.IsOpen())
        emit OpenChanged(FState.IsOpen());
}

void TDatabase::SetSaved(bool saved)
{
    const int value = saved ? 1 : 0;
    if (FState.DbSaved == value)
        return;
    FState.DbSaved = value;
    emit SavedChanged(saved);
}

void TDatabase::SetFileName(const QString& fileName)
{
    if (FState.DbFileName == fileName)
        return;
    FState.DbFileName = fileName;
    emit FileNameChanged();
}

void TDatabase::SelectEntry(int position)
{
    FEntries.CurrentEntry = position;
    if (FBatchDepth > 0)
        FEntriesChangedHeld = true; // the batch's EntriesChanged shows the current entry too
    else
        emit CurrentEntryChanged();
}

TDatabase::TChangeBatch::TChangeBatch(TDatabase& database) : FDatabase(database)
{
    ++FDatabase.FBatchDepth;
}

TDatabase::TChangeBatch::~TChangeBatch()
{
    if (--FDatabase.FBatchDepth == 0 && std::exchange(FDatabase.FEntriesChangedHeld, false))
        emit FDatabase.EntriesChanged();
}

void TDatabase::SignalEntriesChanged()
{
    if (FBatchDepth > 0)
        FEntriesChangedHeld = true;
    else
        emit EntriesChanged();
}

void TDatabase::SortByNameOrder()
{
    if (FNameOrder != nullptr)
        FEntries.SortByName(*FNameOrder);
}

TDbReadResult TDatabase::ReadFile(const QString& fileName)
{
    SetFileName(fileName);
    FParts->FileSeen = {};
    TDbReadResult read = ReadDatabaseFile(fileName, FState.VerificationBlock, FState.DbFileLines, &FState.DbFileBytes);
    if (read || read.Kind() != TDbReadError::Missing)
        SetPassword(QString());
    return read;
}

QString TDatabase::FileNamePart() const
{
    return QFileInfo(FState.DbFileName).fileName();
}

bool TDatabase::CheckPassword(const QString& password)
{
    return CheckDatabasePassword(FParts->Codec, password, FState.VerificationBlock);
}

TLoadResult TDatabase::Load(const QString& password)
{
    emit EntriesAboutToChange();
    SetPassword(password);
    const QByteArray fileBytes = std::exchange(FState.DbFileBytes, QByteArray());
    const TResult<TEntryBlock, TDbReadError> block =
        LoadEntryBlock(FParts->Codec, FState.DbPassword, FState.DbFileLines, FEntries);
    FState.DbFileLines.clear();
    FState.VerificationBlock.clear();
    TLoadResult result = TLoaded();
    if (!block) {
        // The program never writes more records than the table holds, so such a file is refused whole
        // instead of being cut short.
        result = Failure(TDbReadError::NotValid, block.Reason());
        SetPassword(QString());
        FEntries.Clear();
    } else {
        FParts->FileSeen = TFileFingerprint::Of(fileBytes);
        result = KeepBackup(fileBytes, block.Value() == TEntryBlock::Damaged || !LineBreaksAsWritten(fileBytes));
        SortByNameOrder(); // once the list is sorted, a loaded table keeps the list's order
        FEntries.CurrentEntry = 1;
    }
    SignalEntriesChanged();
    emit Loaded(result);
    return result;
}

// The ".bak" copy of an earlier open may be the only whole one: neither a damaged file nor an empty one
// (which has nothing a copy could save) replaces it. With no copy yet, the damaged file is copied at once,
// as it may still be recovered, and the outcome says whether it was. A failed copy does not stop the open.
TLoaded TDatabase::KeepBackup(const QByteArray& fileBytes, bool damaged)
{
    TLoaded result;
    if (!damaged && FEntries.EntryCount > 0) {
        FParts->Backups.Write(FState.DbFileName, fileBytes, *FParts->FileCalls);
        return result;
    }
    FParts->Backups.Wait(); // a copy still being written counts
    const QString backup = BackupFileName(FState.DbFileName);
    // A link at the name is no copy of ours: the copy is never written through it, and says so. Neither is
    // the database itself at the name (opened as "x.bak", or through a link or a hard link to it): the
    // copy refuses to go over it, and says so.
    const QFileInfo atName(backup);
    const bool copyThere = atName.isFile() && !atName.isSymLink() && !IsSameFile(FState.DbFileName, backup);
    if (!damaged) {
        if (!copyThere)
            FParts->Backups.Write(FState.DbFileName, fileBytes, *FParts->FileCalls);
        return result;
    }
    result.Damaged = true;
    result.BackupName = backup;
    if (copyThere)
        return result;
    // A copy that took its name is there, even where its folder could not be synced after.
    const TWriteOutcome copied = WriteBackupCopy(FState.DbFileName, fileBytes, *FParts->FileCalls);
    const bool there = copied || copied.Kind() == TWriteFailure::NotSynced;
    result.Backup = there ? TDamagedCopy::Made : TDamagedCopy::NotMade;
    if (!there)
        result.BackupFailure = copied.Reason();
    return result;
}

void TDatabase::CancelOpen()
{
    SetPassword(QString());
    FParts->Codec.Burn(); // the key of the last password tried
    FState.VerificationBlock.clear();
    FState.DbFileLines.clear();
    FState.DbFileBytes.clear();
}

void TDatabase::Close()
{
    emit EntriesAboutToChange();
    FEntries.Clear();
    FEntries.CurrentEntry = 0;
    FParts->FileSeen = {};
    SetPassword(QString());
    FParts->Codec.Burn(); // the key and the password it keeps go with the database
    SetSaved(true);
    SetFileName(QString());
    SignalEntriesChanged();
}

// The file name goes before the password comes: whoever follows the signals never sees a database open
// under the name of a file it does not hold.
void TDatabase::New(const QString& password)
{
    emit EntriesAboutToChange();
    FEntries.Clear();
    FEntries.CurrentEntry = 0;
    FParts->FileSeen = {};
    SetFileName(QString());
    SetPassword(password);
    SignalEntriesChanged();
}

TWriteOutcome TDatabase::SaveAs(const QString& fileName)
{
    QByteArray written;
    const TOutcome saved =
        SaveDatabaseFile(FParts->Codec, FState.DbPassword, FEntries, fileName, *FParts->FileCalls, &written);
    if (written.isNull())
        return Failure(TWriteFailure::OldFileKept, saved.Reason());
    // The file holds the table, whether or not its folder could be synced after.
    FParts->FileSeen = TFileFingerprint::Of(written);
    SetSaved(saved.Ok());
    SetFileName(fileName);
    if (!saved)
        return Failure(TWriteFailure::NotSynced, saved.Reason());
    return {};
}

// The bytes decide, not the modification time: sync tools give a file they write the time it had on the
// other computer, and a file touched without a change is still the one we know.
bool TDatabase::FileChangedOnDisk() const
{
    const QFileInfo file(FState.DbFileName);
    if (!FParts->FileSeen.Known || FState.DbFileName.isEmpty() || !file.exists())
        return false;
    if (file.size() != FParts->FileSeen.Size)
        return true;
    // A file that cannot be read is left to the save, which says why it cannot write it either.
    const TResult<QByteArray> bytes = ReadWholeFile(FState.DbFileName);
    return bytes && TFileFingerprint::Of(bytes.Value()) != FParts->FileSeen;
}

TPasswordChange TDatabase::CheckPasswordChange(const QString& oldPassword, const QString& newPassword,
                                               const QString& repeatedPassword) const
{
    if (oldPassword != FState.DbPassword)
        return Failure(TPasswordRefusal::WrongOld);
    if (newPassword != repeatedPassword)
        return Failure(TPasswordRefusal::Mismatch);
    if (newPassword.isEmpty())
        return Failure(TPasswordRefusal::NoPassword);
    return {};
}

QString TDatabase::SwapPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    return std::exchange(FState.DbPassword, OwnCopy(password));
}

bool TDatabase::Add(const TEntry& entry)
{
    emit EntriesAboutToChange();
    if (!FEntries.Append(entry))
        return false;
    SetSaved(false);
    SignalEntriesChanged();
    return true;
}

void TDatabase::Replace(int position, const TEntry& entry)
{
    emit EntriesAboutToChange();
    FEntries.Replace(position, entry);
    SetSaved(false);
    SignalEntriesChanged();
}

bool TDatabase::Remove(int position)
{
    emit EntriesAboutToChange();
    if (!FEntries.Remove(position))
        return false;
    SetSaved(false);
    SignalEntriesChanged();
    return true;
}

void TDatabase::Sort(const QCollator& collator)
{
    // The order of the last sort is the one loads and imports keep.
    if (FNameOrder == nullptr)
        FNameOrder = std::make_unique<QCollator>(collator);
    else
        *FNameOrder = collator;
    emit EntriesAboutToChange();
    FEntries.SortByName(collator);
    SignalEntriesChanged();
}

void TDatabase::MarkChanged()
{
    SetSaved(false);
}

void TDatabase::DiscardChanges()
{
    SetSaved(true);
}

TOutcome TDatabase::Export() const
{
    return ExportEntries(FEntries, FState.DbFileName, *FParts->FileCalls);
}

QString TDatabase::ExportPath() const
{
    return ExportFileName(FState.DbFileName);
}

TResult<TImportCounts> TDatabase::Import(const QString& fileName, const QString& importPassword)
{
    const bool wasOpen = FState.IsOpen();
    emit EntriesAboutToChange();
    TResult<TImportCounts> counts = ImportFile(fileName, FEntries);
    if (!counts)
        return counts;
    SetPassword(importPassword);
    // Imported with no database open: the first save asks for a name instead of writing over the last
    // database, which the user did not open in this run.
    if (!wasOpen) {
        SetFileName(QString());
        FParts->FileSeen = {};
    }
    // Keeps list and table in the same order, also when the list is already sorted; the first entry is
    // shown.
    SortByNameOrder();
    FEntries.CurrentEntry = 1;
    // The imported entries are in no file yet: leaving or closing asks before they are lost.
    SetSaved(false);
    SignalEntriesChanged();
    return counts;
}
