#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_add.h"

// Adding an entry: six fields, stored at the end of the table, then the table re-sorts itself and the
// main window shows the new entry. The fields are emptied on every close; the password's masking stays.
class TItemAdd : public TMainWindowDialog, public Ui::TItemAdd
{
    Q_OBJECT

public:
    TItemAdd(TDatabase& database, TMainWindowHost& host);

    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    // The opening once the main window's checks have passed: caption, place, show, focus.
    void Open();
    void OKBtnClick();

protected:
    void FormClose() override;

private:
    TEntryControls LaidOut();
    QString InputError() const;
    void StoreEntry(const TEntry& entry);

    TEntryFields FFields;
};
