#pragma once

#include "dialogs/EntryFields.h"
#include "dialogs/MainWindowDialog.h"
#include "ui_item_erase.h"

// Deleting the entry the main window shows, after a question with the entry's fields read-only. Mégse is
// both the default and the cancel button, so Enter and Esc keep the entry.
class TItemErase : public TMainWindowDialog, public Ui::TItemErase
{
    Q_OBJECT

public:
    TItemErase(TDatabase& database, TMainWindowHost& host);

    // The opening once the main window's checks have passed: place, show, fill from CurrentEntry.
    void Open();
    void OKBtnClick();

private:
    TEntryControls LaidOut();

    TEntryFields FFields;
};
