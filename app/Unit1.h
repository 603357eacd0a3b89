#pragma once

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"
#include "platform/PlatformServices.h"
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

    // The program state.
    TDatabase& Database() { return FDatabase; }
    int StartCount = 0;
    QString DbOption;
    QString DbDefaultName;
    TPlatformServices& Services;
    TApplicationWindows& Windows;

    // Controls made in code; those of the layout come from Ui::TForm1 under their layout names.
    QTimer* TimerMain = nullptr;
    TMenuItemHint* miHint = nullptr;

    // "Fájl" menu item of the default database, made at start-up when that file exists; else null.
    QAction* DefaultDatabaseItem = nullptr;

    // Start-up and shutdown.
    void FormClose();
    // Files dropped on the window, in the order the drop lists them.
    void WMDropFiles(const QStringList& paths);
    void WriteSettings();
    void BeallitasokClick();

    // The hidden text export and import.
    void menueTXTClick();

    // Opening and closing a database.
    // Reads `path` and asks for its password, or says why it cannot be opened.
    void OpenDatabaseFile(const QString& path);
    void BezarasClick();

    // Saving, a new database and the password change.
    TSaveResult Mentes_Click();
    TSaveResult MentesmaskentClick();
    void UjAdatbazisClick();
    void AdatbazisJelszoModositasClick();

    // What the dialogs ask of the main window.
    QWidget& MainWindow() override { return *this; }
    QPoint FromTopLeft(int left, int top) const override { return QPoint(x() + left, y() + top); }
    TSortableComboBox& NameList() override { return *ComboBox1; }
    void ShowChosenEntry() override { ComboBox1Select(); }
    QWidget& ShownField(TShownField field) override;
    void SetGroupCaption(const QString& caption, bool bold) override;
    void ShowUnsavedCaption() override;
    void ShowNewDatabase() override;
    TPopupMenuMail& MailMenu() override { return *PopupMenuMail; }
    TSaveResult SaveDatabase() override { return Mentes_Click(); }
    TSaveResult SaveDatabaseAs() override { return MentesmaskentClick(); }

    // The list and the shown entry.
    void SetDatabaseControls(bool on);
    void ComboBox1Select();
    void SortEntries(const QString& name) override;
    // After the table was filled from a file: the list in table order, the first entry shown, the
    // commands switched on.
    // An import keeps the e-mail suggestions of the last load or change: it passes false.
    void ShowLoadedEntries(bool rebuildMailMenu = true);
    void BuildMailMenu() override;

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
    // Handlers and steps only this window starts.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void KilepesClick();
    void ReadSettings();
    // Started without arguments: opens the database the settings ask for, if any.
    void OpenStartDatabase();
    void DEFAULT_DB_OPEN();
    void menuiTXTClick();
    void MegnyitasClick();
    // The password was accepted and the entries loaded, or refused: shows the outcome.
    void DatabaseLoaded(const TLoadResult& result);
    // Empties the list and the entry fields; the position reads "- / -".
    void ClearEntryView();
    void ComboBox1Change();
    void ImageClipboardClick();

    void SetupControls();
    void SetupMenu();
    void AddDefaultDatabaseItem();
    void ConnectHandlers();
    bool IsEnabledMenuShortcut(const QKeySequence& keys) const;
    bool FilterNameListEvent(QEvent* event);
    void ShowPosition(int index);
    // An entry is chosen and shown.
    bool HasCurrentEntry() const;
    void ShowEntryFields(const TEntry& entry);
    TSaveResult SaveAsChosen();
    TSaveResult SaveTo(const QString& fileName);

    TDatabase FDatabase;
    QStringList FCommandLine;
    bool FShown = false;
    QString FCommentHint; // the comment field's own hint, shown again when no comment is
    std::vector<QAction*> FDatabaseActions;
    TFileDialogOptions FSaveDialog; // kept as the last save left it
};

// The local files among dropped data, as native paths.
QStringList DroppedFilePaths(const QMimeData* data);
