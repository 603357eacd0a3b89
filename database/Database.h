#pragma once

#include "store/Entries.h"
#include "store/Outcomes.h"
#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QCollator;

// The open database: what the program knows about the file behind the table.
struct TDatabaseState
{
    int DbSaved = 1;    // 1: nothing unsaved; 0: the table changed since the last save
    QString DbFileName; // full path of the open file, or of the file being opened
    QString DbPassword; // empty exactly when no database is open
    // The file being opened, in the bytes of the ANSI code page, as the cipher reads them:
    QByteArray VerificationBlock; // its second line, until its password is checked
    QByteArrayList DbFileLines;   // the lines after it, held until the password is accepted
    QByteArray DbFileBytes;       // the whole file as read, for its backup copy once the password is accepted

    bool IsOpen() const { return !DbPassword.isEmpty(); }
};

// What became of the ".bak" copy when a damaged file was opened.
enum class TDamagedCopy
{
    Kept,   // a copy of an earlier open was there and stays
    Made,   // there was none: the damaged file was copied
    NotMade // there was none, and the damaged file could not be copied either
};

// What loading the entries of a file whose password was accepted brought.
struct TLoaded
{
    bool Damaged = false; // opened with what could be read; see the backup fields
    QString BackupName;   // Damaged: the ".bak" copy beside the file
    TDamagedCopy Backup = TDamagedCopy::Kept;
    QString BackupFailure; // NotMade: why
};
// Fails as NotValid for more records than the table holds: refused whole, no database open.
using TLoadResult = TResult<TLoaded, TDbReadError>;

// Why the passwords typed for a change refuse it.
enum class TPasswordRefusal
{
    WrongOld,  // the old password typed is not the database's
    Mismatch,  // the new password and its repetition differ
    NoPassword // the new password is empty
};
using TPasswordChange = TResult<void, TPasswordRefusal>;

// The program's state: the entry table, the open database, the cipher and the ".bak" copies, with the
// operations the windows start on them. It shows nothing: each operation returns its result (see
// store/Result.h) with the system's reason where there is one, and signals what changed; the windows word
// the messages.
class TDatabase : public QObject
{
    Q_OBJECT

public:
    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    const TEntryTable& Entries() const { return FEntries; }
    const TDatabaseState& State() const { return FState; }
    bool IsOpen() const { return FState.IsOpen(); }
    bool IsSaved() const { return FState.DbSaved == 1; }
    const QString& FileName() const { return FState.DbFileName; }
    QString FileNamePart() const; // the file's name without its folder, as captions show it

    // The file the next open or save goes to; the settings keep the last one between runs. Signals
    // FileNameChanged when it is another.
    void SetFileName(const QString& fileName);
    // Makes `position` (1-based; 0 for none) the entry the windows show and announces it, also when it was
    // already: CurrentEntryChanged, or inside a TChangeBatch the batch's one EntriesChanged.
    void SelectEntry(int position);

    // Opening, first step: reads `fileName`, which becomes the database's file name, and keeps what the
    // password check and the load need. Any file found drops the password in force, usable or not.
    TDbReadResult ReadFile(const QString& fileName);
    // Second step: whether `password` opens the file read last. An empty password never does.
    bool CheckPassword(const QString& password);
    // Last step, with the accepted password: fills the table from the file read and writes the ".bak"
    // copy of the file as it was read. A damaged file opens with what could be read and never replaces an
    // earlier copy; with none there its copy is written before Load returns, so that the outcome tells
    // whether it was. An empty database never replaces an earlier copy either. Signals Loaded with the
    // outcome.
    TLoadResult Load(const QString& password);
    // The open was given up at the password: nothing of the file or of the passwords tried is kept.
    void CancelOpen();

    // Closes the database: the table empties, the name and password go, the key is burnt.
    void Close();
    // Starts an empty database without a file under `password`. Whether the table counts as unsaved
    // stays as it was.
    void New(const QString& password);
    // Writes the table under the password in force to `fileName`, replacing it only once the new file is
    // whole and on the disk. On success the file becomes the database's and nothing is unsaved; on failure
    // (OldFileKept) nothing changes and the failure says why. When only the folder could not be synced after
    // the new file took the name (NotSynced), the file is the database's but the table stays unsaved, so
    // that a later save tries again.
    TWriteOutcome SaveAs(const QString& fileName);
    // Whether the database's file is no longer the one this program opened or last saved: another program
    // wrote it meanwhile. A file that is gone, or one never read or written here, counts as unchanged,
    // as a save simply writes it.
    bool FileChangedOnDisk() const;
    // Whether the typed passwords allow a change: `oldPassword` is the one in force, the new one is not
    // empty and typed the same twice. Nothing changes here.
    TPasswordChange CheckPasswordChange(const QString& oldPassword, const QString& newPassword,
                                        const QString& repeatedPassword) const;
    // Puts `password` in force and hands back the one it replaces, for the caller to wipe or to put back.
    // The database stays open: an empty `password` changes nothing and hands back an empty text.
    QString SwapPassword(const QString& password);

    // Changes to the table; each leaves it unsaved.
    bool Add(const TEntry& entry); // false when the table is full
    void Replace(int position, const TEntry& entry);
    bool Remove(int position);
    // Orders the table as a list sorted with `collator` shows it. From then on for the rest of the run
    // the table is kept in that order: loads and imports are sorted too.
    void Sort(const QCollator& collator);
    // Whether Sort has ordered the table by name in this run.
    bool SortedByName() const { return FNameOrder != nullptr; }
    void MarkChanged();
    // The user chose to drop the changes: nothing counts as unsaved any more.
    void DiscardChanges();

    // The tagged text export, written beside the database file at ExportPath().
    TOutcome Export() const;
    QString ExportPath() const;
    // Appends the records of a tagged text file and tells how many went in. The table then counts as an
    // open database under `importPassword`; with no database open before, it has no file yet. The table is
    // then unsaved.
    TResult<TImportCounts> Import(const QString& fileName, const QString& importPassword);

    // Holds EntriesChanged back while it lives and sends it once at its end if the table changed meanwhile,
    // so that an add and its re-sort are shown once.
    class TChangeBatch
    {
    public:
        explicit TChangeBatch(TDatabase& database);
        ~TChangeBatch();
        TChangeBatch(const TChangeBatch&) = delete;
        TChangeBatch& operator=(const TChangeBatch&) = delete;

    private:
        TDatabase& FDatabase;
    };

signals:
    // The table's records or their order are about to change (sent also when the change then fails):
    // whoever reads the table later than its owner asks takes what it needs now.
    void EntriesAboutToChange();
    // The table's records, their order or the current position changed.
    void EntriesChanged();
    // The current position changed, or was chosen again, while the table stayed as it was.
    void CurrentEntryChanged();
    // The database's file name changed: opened, saved elsewhere, started anew, closed.
    void FileNameChanged();
    // A database was opened, started, imported into or closed.
    void OpenChanged(bool open);
    // The unsaved mark changed.
    void SavedChanged(bool saved);
    // The entries of an opened file were loaded, or refused.
    void Loaded(const TLoadResult& result);

private:
    // The tests' way in, to set up a state or to look inside; the program reaches the parts only through
    // the operations above, so every change to the table passes the unsaved mark and the signals.
    friend class TDatabaseTestAccess;

    void SetPassword(const QString& password);
    void SetSaved(bool saved);
    void SignalEntriesChanged();
    void SortByNameOrder();
    TLoaded KeepBackup(const QByteArray& fileBytes, bool damaged);

    TEntryTable FEntries;
    TDatabaseState FState;
    struct TParts; // the cipher, the ".bak" copies and the file calls (database/DatabaseParts.h)
    std::unique_ptr<TParts> FParts;
    std::unique_ptr<QCollator> FNameOrder; // set by the first Sort
    int FBatchDepth = 0;
    bool FEntriesChangedHeld = false;
};
