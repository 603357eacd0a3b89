#pragma once

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"
#include "platform/PlatformServices.h"
#include "settings/Settings.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TApplicationWindows;
class TMenuItemHint;
class TPlatformServices;
class TPopupMenuMail;
enum class TUnsavedAnswer; // dbfile/db_changed.h

// The main window. It owns the database object and shows it; the dialogs get that object and the main
// window as their host, never this class.
class TForm1 : public QMainWindow, public TMainWindowHost, public Ui::TForm1
{
    Q_OBJECT

public:
    using TSaveResult = ::TSaveResult;

    // `commandLine`: the program's arguments without the program name.
    TForm1(TPlatformServices& services, TApplicationWindows& windows, const QStringList& commandLine = {});
    ~TForm1() override;
    // The first showing opens the database of the command line or the start-up choice.
    void setVisible(bool visible) override;

    // The program state. The options dialog reads and sets the start-up database choice and writes it; the
    // about box shows the start count.
    TDatabase& Database() { return FDatabase; }
    int StartCount = 0;
    TStartOptions StartOptions;
    TPlatformServices& FServices;
    void WriteSettings();

    // The about box's home page link opens the home page. When the box has closed, the main window takes
    // input again, the focus in the name list.
    void HonlapClick();
    void AboutBoxClosed();

    // What the dialogs ask of the main window.
    QWidget& MainWindow() override { return *this; }
    QPoint FromTopLeft(int left, int top) const override { return QPoint(x() + left, y() + top); }
    QWidget& FocusAfterDialogs() override;
    void ChooseEntry(int position) override;
    QWidget& ShownField(TEntryField field) override;
    TPopupMenuMail& MailMenu() override { return *PopupMenuMail; }
    TSaveResult SaveDatabase() override { return Mentes_Click(); }
    TSaveResult SaveUnderNewPassword(const QString& password) override;

    // Runs `command`, which drops the table, once nothing unsaved stands in its way: at once when nothing is
    // unsaved, else after the unsaved-changes prompt's answer.
    void SettleUnsavedChanges(std::function<void()> command);
    // The prompt's answer.
    void UnsavedChangesAnswered(TUnsavedAnswer answer);
    // The new database's dialog took `password`.
    void StartNewDatabase(const QString& password);

    // What the entry dialogs answer: the add and the edit dialog an entry typed for the end of the table or
    // for `position`, the delete dialog the position to delete.
    void AddEntry(const TEntry& entry);
    void ReplaceEntry(int position, const TEntry& entry);
    void DeleteEntry(int position);
    // Shows the entry the name list has chosen, or none.
    void ShowChosenEntry() { ComboBox1Select(); }
    // Re-sorts the table and the list after a change, marks the database changed and chooses `name`.
    void SortEntries(const QString& name);
    // The e-mail suggestions set anew from the table; the table's every change does so.
    void BuildMailMenu();

    // Test seams: the tests and benchmarks start these commands and steps directly, as the menus, the
    // timer and a drop would, and check the timer that hides the copy notice and the default database's
    // menu item. The layout's controls come from Ui::TForm1 under their layout names, public for the tests
    // as well.
    QTimer* TimerMain = nullptr; // made in code, as the menu items' hint is
    // "Fájl" menu item of the default database, made at start-up when that file exists; else null.
    QAction* FDefaultDatabaseItem = nullptr;
    // Files dropped on the window, in the order the drop lists them.
    void WMDropFiles(const QStringList& paths);
    void BeallitasokClick();
    // The hidden text export.
    void menueTXTClick();
    // Reads `path` and asks for its password, or says why it cannot be opened.
    void OpenDatabaseFile(const QString& path);
    // "Bezárás": closes the database once its unsaved changes are saved or dropped.
    void BezarasClick();
    void UjAdatbazisClick();
    TSaveResult MentesmaskentClick();
    void AdatbazisJelszoModositasClick();
    void SetDatabaseControls(bool on);
    void BejegyzesHozzadasaClick();
    void BejegyzesSzerkeszteseClick();
    void BejegyzesTorleseClick();
    void KeresesClick();
    // Every suggestion's click handler: writes the chosen address into the field of the target code.
    void MailInsert(QAction* sender);
    void TimerMainTimer();
    void UgrasAzOldalraClick();
    void NevjegyClick();

private:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Start-up and shutdown.
    void FormCreate();
    void FormShow();
    void FormClose();
    void KilepesClick();
    void ReadSettings();
    // Started without arguments: opens the database the settings ask for, if any.
    void OpenStartDatabase();
    void DEFAULT_DB_OPEN();

    // The hidden text import.
    void menuiTXTClick();

    // Opening a database.
    void MegnyitasClick();
    // Closes the database shown and opens `path` in its place; the changes were settled before.
    void OpenInPlace(const QString& path);
    // Closes the database, whatever is unsaved.
    void CloseDatabase();
    // The password was accepted and the entries loaded, or refused: shows the outcome.
    void DatabaseLoaded(const TLoadResult& result);

    // Saving.
    TSaveResult Mentes_Click();
    TSaveResult SaveAsChosen();
    TSaveResult SaveTo(const QString& fileName);
    // The database's file was written by another program since: true when the user lets the save replace it.
    bool ConfirmOverwriteChanged();

    // What the main window shows follows the database object's signals.
    // The caption, its unsaved mark and the database commands.
    void ShowDatabaseState();
    // The name list and the entry shown.
    void ShowEntries();
    // The fields and the position of the current entry, the one chosen in the list.
    void ShowCurrentEntry();
    // Empties the list and the entry fields; the position reads "- / -".
    void ClearEntryView();
    // The group box caption and its type: bold marks unsaved changes.
    void SetGroupCaption(const QString& caption, bool bold);
    void ComboBox1Change();
    void ComboBox1Select();
    void ShowPosition(int index);
    void ShowEntryFields(const TEntry& entry);

    // Password reveal and clipboard copy.
    void ImageEyeMouseDown();
    void ImageEyeMouseUp();
    void ImageClipboardClick();

    void SetupControls();
    void SetupMenu();
    void AddDefaultDatabaseItem();
    void ConnectHandlers();
    bool IsEnabledMenuShortcut(const QKeySequence& keys) const;
    bool FilterNameListEvent(QEvent* event);

    TApplicationWindows& FWindows;
    TMenuItemHint* miHint = nullptr;
    // The suggestion menu of the dialogs' e-mail fields; it keeps which field a chosen address fills.
    std::unique_ptr<TPopupMenuMail> PopupMenuMail;
    TDatabase FDatabase;
    QStringList FCommandLine;
    bool FShown = false;
    QString FCommentHint; // the comment field's own hint, shown again when no comment is
    std::vector<QAction*> FDatabaseActions;
    TFileDialogOptions FSaveDialog;            // kept as the last save left it
    std::function<void()> FCommandAfterPrompt; // waits for the unsaved-changes prompt's answer
};
