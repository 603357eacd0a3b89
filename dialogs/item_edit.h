#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_edit.h"

// Editing the entry the main window shows: the fields are filled on every opening, OK writes them back,
// the table re-sorts itself and the main window shows the entry at its new place.
class TItemEdit : public TMainWindowDialog, public Ui::TItemEdit
{
    Q_OBJECT

public:
    TItemEdit(TDatabase& database, TMainWindowHost& host);

    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    // The opening once the main window's checks have passed: place, show, fill from CurrentEntry, focus.
    void Open();
    void OKBtnClick();

protected:
    void FormClose() override;

private:
    TEntryControls LaidOut();
    QString InputError() const;
    void StoreEntry(const TEntry& entry);

    TEntryFields FFields;
    int FPosition = 0; // the table position the fields were filled from
};
