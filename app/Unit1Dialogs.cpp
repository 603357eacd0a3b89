// The entry dialogs, the search window and the e-mail suggestions, as the main window opens them.
#include "app/Unit1.h"

#include "dialogs/MailMenu.h"
#include "platform/SortableComboBox.h"

#include <QAction>

void TForm1::BejegyzesHozzadasaClick() {}

void TForm1::BejegyzesSzerkeszteseClick() {}

void TForm1::BejegyzesTorleseClick() {}

void TForm1::KeresesClick() {}

void TForm1::BuildMailMenu()
{
    PopupMenuMail->SetAddresses(MailAddresses(Entries, ComboBox1->Collator()));
}

void TForm1::MailInsert(QAction* sender)
{
    Q_UNUSED(sender);
    PopupMenuMail->Tag = MailTarget::None;
}
