#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_edit.h"

// Editing an entry: the fields are filled on every opening, checked on OK; the dialog then closes and
// answers with the entry as typed, which the main window puts in the old one's place.
class TItemEdit : public TMainWindowDialog, public Ui::TItemEdit
{
    Q_OBJECT

public:
    TItemEdit(TDatabase& database, TMainWindowHost& host);

    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    // The opening once the main window's checks have passed: place, show, fill from the entry at table
    // `position`, focus.
    void Open(int position);
    // The e-mail suggestion chosen for this dialog's e-mail field.
    void InsertEmail(const QString& address) const { FFields.FillEmail(address); }
    void OKBtnClick();

signals:
    // OK was pressed on input that may be stored for the entry at table `position`, and the dialog has closed.
    void EntryAccepted(int position, const TEntry& entry);

protected:
    void FormClose() override;

private:
    TEntryControls LaidOut();
    QString InputError() const;

    TEntryFields FFields;
    int FPosition = 0; // the table position the fields were filled from
};
