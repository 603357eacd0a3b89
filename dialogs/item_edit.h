#pragma once

#include "dialogs/EntryDialog.h"
#include "ui_item_edit.h"

// Editing the entry the main window shows: the fields are filled on every opening, OK writes them back,
// the table re-sorts itself and the main window shows the entry at its new place.
class TItemEdit : public TEntryDialog<Ui::TItemEdit>
{
    Q_OBJECT

public:
    TItemEdit(TDatabase& database, TMainWindowHost& host);

    // The opening once the main window's checks have passed: place, show, fill from CurrentEntry, focus.
    void Open();

protected:
    QString InputError() const override;
    void StoreEntry(const TEntry& entry) override;

private:
    int FPosition = 0; // the table position the fields were filled from
};
