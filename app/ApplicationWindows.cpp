/*
 * Builds every window of the program once, in a fixed order, and wires the dialogs' answers to the
 * main window's slots. The main window is made first because each later dialog is given its
 * database object and the main window itself as host. The dialogs only signal what the user chose;
 * the changes to the table, the new database, the unsaved-changes answer and the settings write
 * all run in the main window's slots. Nothing is shown here.
 */
#include "app/ApplicationWindows.h"

#include "app/OptionsForm.h"
#include "app/Unit1.h"
#include "app/about.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/OwnedDialog.h"

TApplicationWindows::TApplicationWindows(TPlatformServices& services, const QStringList& commandLine)
{
    // Must come first: every dialog below takes Form1's database and Form1 itself, and the header
    // declares the members in this order so that destruction runs the other way round.
    Form1 = std::make_unique<TForm1>(services, *this, commandLine);
    TDatabase& database = Form1->Database();
    dbpassform = std::make_unique<Tdbpassform>(database, *Form1);
    AboutBox = std::make_unique<TAboutBox>(Form1->StartCount, services); // the start already counted
    KeepAboveOwner(*AboutBox, *Form1);
    QObject::connect(AboutBox.get(), &TAboutBox::HomePageClicked, Form1.get(), &TForm1::HonlapClick);
    QObject::connect(AboutBox.get(), &TAboutBox::Closed, Form1.get(), &TForm1::AboutBoxClosed);
    dbpasschange = std::make_unique<Tdbpasschange>(database, *Form1);
    Search = std::make_unique<TSearch>(database, *Form1);
    ItemAdd = std::make_unique<TItemAdd>(database, *Form1);
    ItemEdit = std::make_unique<TItemEdit>(database, *Form1);
    ItemErase = std::make_unique<TItemErase>(database, *Form1);
    // The entry dialogs change nothing themselves; an accepted add, edit or delete reaches the
    // table only through these three connections.
    QObject::connect(ItemAdd.get(), &TItemAdd::EntryAccepted, Form1.get(), &TForm1::AddEntry);
    QObject::connect(ItemEdit.get(), &TItemEdit::EntryAccepted, Form1.get(), &TForm1::ReplaceEntry);
    QObject::connect(ItemErase.get(), &TItemErase::DeleteConfirmed, Form1.get(), &TForm1::DeleteEntry);
    NewDB = std::make_unique<TNewDB>(database, *Form1);
    QObject::connect(NewDB.get(), &TNewDB::PasswordChosen, Form1.get(), &TForm1::StartNewDatabase);
    dbchanged = std::make_unique<Tdbchanged>(database, *Form1);
    QObject::connect(dbchanged.get(), &Tdbchanged::Answered, Form1.get(), &TForm1::UnsavedChangesAnswered);
    Options = std::make_unique<TOptions>(*Form1, services);
    // accepted() is emitted only by the options dialog's OK handler, after it has stored the
    // chosen start-up option, so the settings written here already hold the new choice; "Mégse"
    // rejects and writes nothing.
    QObject::connect(Options.get(), &QDialog::accepted, Form1.get(), &TForm1::WriteSettings);
}

TApplicationWindows::~TApplicationWindows() = default;
