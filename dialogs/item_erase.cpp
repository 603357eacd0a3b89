#include "dialogs/item_erase.h"

#include "database/Database.h"
#include "platform/LabeledEdit.h"
#include "store/Entries.h"

namespace {
constexpr int DialogLeft = 18;
constexpr int DialogTop = 50;
} // namespace

TItemErase::TItemErase(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Bejegyzés törlésének jóváhagyása")), FFields(*this, LaidOut())
{
    connect(OKBtn, &QPushButton::clicked, this, &TItemErase::OKBtnClick);
}

TEntryControls TItemErase::LaidOut()
{
    setupUi(this);
    setFixedSize(size());
    return EntryControlsOf<Ui::TItemErase>(*this);
}

void TItemErase::Open(int position)
{
    FPosition = position;
    ShowOverMainWindow(DialogLeft, DialogTop);
    GroupBox1->setTitle(DatabaseFileName());
    FFields.Show(FDatabase.Entries()[position]);
    // Our choice: the focus starts on Mégse, so that Enter keeps the entry as the default button promises.
    CancelBtn->setFocus();
}

void TItemErase::OKBtnClick()
{
    accept();
    emit DeleteConfirmed(FPosition);
}
