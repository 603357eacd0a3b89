// Renders every window of the program to PNG files, offscreen, for the README:
//   titokvar_screenshots OUTPUT_FOLDER
// A fresh program state with the real windows, a sample database of invented entries, settings kept in a
// throw-away folder. Ends with 1 when a window did not come up or the program showed a message.
#include "app/AppInfo.h"
#include "app/ApplicationWindows.h"
#include "app/OptionsForm.h"
#include "app/Unit1.h"
#include "app/about.h"
#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/Fonts.h"
#include "platform/LabeledEdit.h"
#include "platform/PasswordStyle.h"
#include "platform/SortableComboBox.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Used both to encrypt the sample file and to fill the password prompt, so the two must stay the
// same string or the database will not open.
const QString SamplePassword = QStringLiteral("Minta jelszó 2024");

// Invented logins only; no real site, name or password.
const QList<TEntry> SampleEntries = {
    {QStringLiteral("Ügyfélkapu"), QStringLiteral("https://ugyfelkapu.example.hu"), QStringLiteral("minta.eva"),
     QStringLiteral("Árvíztűrő-7"), QStringLiteral("minta.eva@example.hu"), QStringLiteral("adóbevallás")},
    {QStringLiteral("Bank"), QStringLiteral("https://netbank.example.hu"), QStringLiteral("12345678"),
     QStringLiteral("b4nk-Titok"), QStringLiteral("minta.eva@example.hu"), QStringLiteral("kártya: 1234")},
    {QStringLiteral("Posta"), QStringLiteral("https://posta.example.hu"), QStringLiteral("eva.minta"),
     QStringLiteral("csomag99"), QStringLiteral("eva@example.com"), QStringLiteral("csomagkövetés")},
    {QStringLiteral("Fórum"), QStringLiteral("https://forum.example.org"), QStringLiteral("kertesz_eva"),
     QStringLiteral("paradicsom"), QStringLiteral("eva@example.com"), QString()},
    {QStringLiteral("Webáruház"), QStringLiteral("https://bolt.example.hu"), QStringLiteral("minta.eva"),
     QStringLiteral("Kosar!2024"), QStringLiteral("minta.eva@example.hu"), QStringLiteral("hűségpont")},
    {QStringLiteral("Levelezés"), QStringLiteral("https://posta.example.com"), QStringLiteral("eva@example.com"),
     QStringLiteral("Lev3l-ez"), QStringLiteral("eva@example.com"), QString()},
};

// Settings, caches and the home folder of this run go to `home`, never to the user's.
void KeepAwayFromUser(const QTemporaryDir& home)
{
    // Only chosen when the caller has not picked a platform, so a run can still be shown on a real
    // display by setting the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Called before QApplication is built in main, so Qt and the program's settings code see these
    // folders from the start.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
}

// Builds the table in memory, encrypts it with the sample password and writes it to `path`; on
// failure the outcome's reason goes to standard error and false is returned.
bool WriteSampleDatabase(const QString& path)
{
    TEntryTable table;
    for (const TEntry& entry : SampleEntries)
        table.Append(entry);
    TCodec codec;
    // TOutcome tests true on success; only on failure is its Reason read.
    const TOutcome saved = SaveDatabaseFile(codec, SamplePassword, table, path);
    if (saved)
        return true;
    std::fprintf(stderr, "titokvar_screenshots: %s\n", qPrintable(saved.Reason()));
    return false;
}

// Takes the pictures one window after another, each window in the state a user would see it in.
class TScreenshots
{
public:
    // Member order matters: FServices is declared before FWindows, and FWindows before FForm, so
    // the windows are built on the fake services and FForm can refer to the main form they
    // created.
    TScreenshots(const QString& folder, const QString& databasePath)
        : FFolder(folder), FDatabasePath(databasePath), FWindows(FServices), FForm(*FWindows.Form1)
    {
    }

    // The steps run in a fixed order: the prompt must open the database before any later window
    // has entries to show, and the unsaved-changes picture comes last because it closes the main
    // form.
    bool Run()
    {
        FForm.move(40, 40);
        FForm.show();
        PasswordPrompt();
        // Without an open database the other windows would show empty data, so no further pictures
        // are taken.
        if (!FForm.Database().State().IsOpen()) {
            std::fputs("titokvar_screenshots: the sample database did not open\n", stderr);
            return false;
        }
        MainWindow();
        AddDialog();
        SearchWindow();
        PlainDialogs();
        UnsavedChangesPrompt();
        // Returns false if any grab or close failed, or if any message was shown through the fake
        // services.
        return FOk && ReportMessages();
    }

private:
    void Grab(QWidget& window, const char* fileName)
    {
        // Lets pending layout and paint events run, so the grab shows the window as it was just
        // filled in.
        QApplication::processEvents();
        const QString path = FFolder + QLatin1Char('/') + QLatin1String(fileName);
        // A hidden window counts as a failure even if grabbing it would succeed.
        if (!window.isVisible() || !window.grab().save(path, "PNG")) {
            std::fprintf(stderr, "titokvar_screenshots: no picture of %s\n", fileName);
            FOk = false;
        }
    }

    // Esc, as a user closes a window.
    void Close(QDialog& window)
    {
        // The dialog must be hidden after reject; if it is still visible, the run is marked
        // failed.
        window.reject();
        if (window.isVisible()) {
            std::fprintf(stderr, "titokvar_screenshots: %s did not close\n", qPrintable(window.windowTitle()));
            FOk = false;
        }
    }

    void PasswordPrompt()
    {
        // The path is queued in the fake services before the open command is triggered, so the
        // command finds it waiting.
        FServices.FileAnswers.push_back(FDatabasePath);
        FForm.Megnyitas->trigger();
        Tdbpassform& prompt = *FWindows.dbpassform;
        prompt.LabeledEditPass->setText(SamplePassword);
        Grab(prompt, "password-prompt.png");
        // Pressing OK is what opens the database that Run checks next.
        prompt.ButtonOkClick();
    }

    void MainWindow()
    {
        // The combo box row is FindName's result minus one; for example, a result of 3 selects row
        // 2.
        FForm.ComboBox1->setCurrentIndex(FForm.Database().Entries().FindName(QStringLiteral("Posta")) - 1);
        FForm.ShowChosenEntry();
        Grab(FForm, "main-window.png");
    }

    // Typed into, as a user adding an entry sees it.
    void AddDialog()
    {
        // The menu handler shows the dialog; the fields are filled afterwards, so the picture
        // shows typed text.
        FForm.BejegyzesHozzadasaClick();
        TItemAdd& add = *FWindows.ItemAdd;
        add.LabeledEditPageName->setText(QStringLiteral("Könyvtár"));
        add.LabeledEditURL->setText(QStringLiteral("https://konyvtar.example.hu"));
        add.LabeledEditName->setText(QStringLiteral("olvaso.eva"));
        add.LabeledEditPass->setText(QStringLiteral("k0nyv"));
        Grab(add, "add-entry.png");
        Close(add);
    }

    void SearchWindow()
    {
        FForm.KeresesClick();
        TSearch& search = *FWindows.Search;
        search.LabelSearch->setText(QStringLiteral("posta"));
        // The search is run so that the picture includes its results, not just the entered text.
        search.ButtonSearchClick();
        Grab(search, "search.png");
        Close(search);
    }

    // The windows pictured as their menu command opens them.
    void PlainDialogs()
    {
        // Each row pairs a menu handler with the dialog that handler shows and the file for its
        // picture.
        const struct
        {
            void (TForm1::*Command)();
            QDialog* Window;
            const char* FileName;
        } dialogs[] = {
            {&TForm1::BejegyzesSzerkeszteseClick, FWindows.ItemEdit.get(), "edit-entry.png"},
            {&TForm1::BejegyzesTorleseClick, FWindows.ItemErase.get(), "delete-entry.png"},
            {&TForm1::BeallitasokClick, FWindows.Options.get(), "options.png"},
            {&TForm1::NevjegyClick, FWindows.AboutBox.get(), "about.png"},
            {&TForm1::UjAdatbazisClick, FWindows.NewDB.get(), "new-database.png"},
            {&TForm1::AdatbazisJelszoModositasClick, FWindows.dbpasschange.get(), "password-change.png"},
        };
        for (const auto& dialog : dialogs) {
            (FForm.*dialog.Command)();
            Grab(*dialog.Window, dialog.FileName);
            Close(*dialog.Window);
        }
    }

    // The re-sort that follows every change marks the database unsaved; closing then asks about it.
    void UnsavedChangesPrompt()
    {
        // FForm.close() must follow this, so the close finds unsaved changes and shows the prompt.
        FForm.SortEntries(FForm.Database().Entries()[FForm.Database().Entries().CurrentEntry].Name);
        FForm.close();
        Grab(*FWindows.dbchanged, "unsaved-changes.png");
        // Answers the prompt so the run does not stay waiting on it.
        FWindows.dbchanged->ButtonNemClick();
    }

    bool ReportMessages() const
    {
        // Every message is listed before the result is returned, so a failing run names them all.
        for (const TFakeServices::TMessage& message : FServices.Messages)
            std::fprintf(stderr, "titokvar_screenshots: unexpected message: %s\n", qPrintable(message.Text));
        return FServices.Messages.empty();
    }

    QString FFolder;
    QString FDatabasePath;
    TFakeServices FServices;
    TApplicationWindows FWindows;
    TForm1& FForm;
    bool FOk = true;
};
} // namespace

// Exit codes: 2 for wrong usage, 1 for any failure, 0 when every picture was taken.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: titokvar_screenshots OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // Made absolute before anything else, so a relative folder is resolved against the caller's
    // current folder.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir home;
    KeepAwayFromUser(home);

    // Built only after the environment is set, so the platform and the XDG folders apply.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppInfo::Title());
    InstallFontSubstitutes();
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new TPasswordStyle); // passwords show as "*", as in the program
    const QString databasePath = home.filePath(QStringLiteral("minta.tvx"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder) || !WriteSampleDatabase(databasePath))
        return 1;
    TScreenshots screenshots(folder, databasePath);
    return screenshots.Run() ? 0 : 1;
}
