#pragma once

#include "cipher/Codec.h"
#include "dbfile/BackupWriter.h"
#include "dbfile/FileAccess.h"
#include "platform/PlatformServices.h"
#include "store/Entries.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QMimeData;
class QTimer;
class TApplicationWindows;
class TMenuItemHint;
class TPlatformServices;
class TPopupMenuMail;

// The main window. It owns the program's state; every dialog is built with a reference to it and reads
// or changes that state through it.
class TForm1 : public QMainWindow, public Ui::TForm1
{
    Q_OBJECT

public:
    // `commandLine`: the program's arguments without the program name.
    TForm1(TPlatformServices& services, TApplicationWindows& windows, const QStringList& commandLine = {});
    ~TForm1() override;

    // The program state.
    TEntryTable Entries;
    TDatabaseState Db;
    TCodec Codec;
    TBackupWriter Backups; // the ".bak" copies made at opening, written beside the window's work
    int StartCount = 0;
    QString DbOption;
    QString DbDefaultName;
    TPlatformServices& Services;
    TApplicationWindows& Windows;
    TSaveHooks DbSaveHooks; // empty in the program; a test makes saves fail part-way through it

    // Controls made in code; those of the layout come from Ui::TForm1 under their layout names.
    QTimer* TimerMain = nullptr;
    TMenuItemHint* miHint = nullptr;

    // "Fájl" menu item of the default database, made at start-up when that file exists; else null.
    QAction* DefaultDatabaseItem = nullptr;

    // Start-up and shutdown.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void KilepesClick();
    // Files dropped on the window, in the order the drop lists them.
    void WMDropFiles(const QStringList& paths);
    void ReadSettings();
    void WriteSettings();
    // Started without arguments: opens the database the settings ask for, if any.
    void OpenStartDatabase();
    void BeallitasokClick();
    void DEFAULT_DB_OPEN();

    // The hidden text export and import.
    void menueTXTClick();
    void menuiTXTClick();

    // Opening and closing a database.
    void MegnyitasClick();
    void OpenDatabaseFile();
    // After the right password: fills the table and the list from the file's entry lines and makes the
    // ".bak" copy of `fileBytes`, the file as read. False when the file cannot be a database (more records
    // than the table holds); the table is then left empty. A damaged file opens with what could be read.
    bool LoadEntries(const QByteArray& fileBytes);
    void KeepBackupOfDamaged(const QByteArray& fileBytes);
    void BezarasClick();

    // Saving, a new database and the password change.
    enum class TSaveResult
    {
        Saved,
        Cancelled, // the file dialog was cancelled: nothing written, nothing changed
        Failed     // reported to the user; the file, the name and the unsaved mark stay as they were
    };
    TSaveResult Mentes_Click();
    TSaveResult MentesmaskentClick();
    void UjAdatbazisClick();
    void AdatbazisJelszoModositasClick();
    // Top-left corner of a message or dialog placed relative to this window.
    QPoint FromTopLeft(int left, int top) const { return QPoint(x() + left, y() + top); }
    // The group box caption and its type: bold marks unsaved changes.
    void SetGroupCaption(const QString& caption, bool bold);
    // Empties the table, the list and the entry fields; the position reads "- / -".
    void ClearEntryView();

    // The list and the shown entry.
    void SetDatabaseControls(bool on);
    void ComboBox1Select();
    void ComboBox1Change();
    void SortEntries(const QString& name);
    // After the table was filled from a file: the list in table order, the first entry shown, the
    // commands switched on.
    // An import keeps the e-mail suggestions of the last load or change: it passes false.
    void ShowLoadedEntries(bool rebuildMailMenu = true);
    void BuildMailMenu();

    // The entry dialogs, the search window and the e-mail suggestions.
    void BejegyzesHozzadasaClick();
    void BejegyzesSzerkeszteseClick();
    void BejegyzesTorleseClick();
    void KeresesClick();
    // The suggestion menu of the dialogs' e-mail fields; its Tag says which field a chosen address fills.
    std::unique_ptr<TPopupMenuMail> PopupMenuMail;
    // Every suggestion's click handler: writes the chosen address into the field of the target code.
    void MailInsert(QAction* sender);

    // Password reveal, clipboard copy, site jump, home page, about box.
    void ImageEyeMouseDown();
    void ImageEyeMouseUp();
    void ImageClipboardClick();
    void TimerMainTimer();
    void UgrasAzOldalraClick();
    void HonlapClick();
    void NevjegyClick();
    // The about box has closed: the main window takes input again, the focus in the name list.
    void AboutBoxClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupControls();
    void SetupMenu();
    void AddDefaultDatabaseItem();
    void ConnectHandlers();
    bool IsEnabledMenuShortcut(const QKeySequence& keys) const;
    bool FilterNameListEvent(QEvent* event);
    void ShowPosition(int index);
    void ShowEntryFields(const TEntry& entry);
    TSaveResult SaveAsChosen();
    TSaveResult SaveTo(const QString& fileName);

    QStringList FCommandLine;
    bool FShown = false;
    QString FCommentHint; // the comment field's own hint, shown again when no comment is
    std::vector<QAction*> FDatabaseActions;
    TFileDialogOptions FSaveDialog; // kept as the last save left it
};

// The local files among dropped data, as native paths.
QStringList DroppedFilePaths(const QMimeData* data);
