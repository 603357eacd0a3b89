#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_erase.h"

// The question before an entry is deleted, with the entry's fields read-only; OK closes the dialog and
// answers, and the main window deletes the entry. Mégse is both the default and the cancel button, so Enter
// and Esc keep the entry.
class TItemErase : public TMainWindowDialog, public Ui::TItemErase
{
    Q_OBJECT

public:
    TItemErase(TDatabase& database, TMainWindowHost& host);

    // The opening once the main window's checks have passed: place, show, fill from the entry at table
    // `position`.
    void Open(int position);
    void OKBtnClick();

signals:
    // OK was pressed: the entry at table `position` goes. The dialog has closed.
    void DeleteConfirmed(int position);

private:
    TEntryControls LaidOut();

    TEntryFields FFields;
    int FPosition = 0; // the table position the fields were filled from
};
