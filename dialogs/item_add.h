#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_add.h"

// Adding an entry: six fields, checked on OK; the dialog then closes and answers with the entry, which the
// main window stores. The fields are emptied on every close; the password's masking stays.
class TItemAdd : public TMainWindowDialog, public Ui::TItemAdd
{
    Q_OBJECT

public:
    TItemAdd(TDatabase& database, TMainWindowHost& host);

    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    // The opening once the main window's checks have passed: caption, place, show, focus.
    void Open();
    // The e-mail suggestion chosen for this dialog's e-mail field.
    void InsertEmail(const QString& address) const { FFields.FillEmail(address); }
    void OKBtnClick();

signals:
    // OK was pressed on input that may be stored, and the dialog has closed.
    void EntryAccepted(const TEntry& entry);

protected:
    void FormClose() override;

private:
    TEntryControls LaidOut();
    QString InputError() const;

    TEntryFields FFields;
};
