#pragma once

#include "dialogs/EntryDialog.h"

// Deleting the entry the main window shows, after a question with the entry's fields read-only. Mégse is
// both the default and the cancel button, so Enter and Esc keep the entry.
class TItemErase : public TEntryFieldsDialog
{
    Q_OBJECT

public:
    TItemErase(TDatabase& database, TMainWindowHost& host);

    QLabel* LabelSzoveg = nullptr;

    // The opening once the main window's checks have passed: place, show, fill from CurrentEntry.
    void Open();
    void OKBtnClick() override;
};
