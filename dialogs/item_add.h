#pragma once

#include "dialogs/EntryDialog.h"
#include "ui_item_add.h"

// Adding an entry: six fields, stored at the end of the table, then the table re-sorts itself and the
// main window shows the new entry. The fields are emptied on every close; the password's masking stays.
class TItemAdd : public TEntryDialog<Ui::TItemAdd>
{
    Q_OBJECT

public:
    TItemAdd(TDatabase& database, TMainWindowHost& host);

    // The opening once the main window's checks have passed: caption, place, show, focus.
    void Open();

protected:
    QString InputError() const override;
    void StoreEntry(const TEntry& entry) override;
    void FormClose() override;
};
