#pragma once

#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "support/InputBlocked.h"
#include "support/ProgramFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The program with its main window shown at a known place, and the entry dialogs at hand.
class DialogsTest : public ProgramTest
{
protected:
    DialogsTest()
        : add(*windows->ItemAdd), edit(*windows->ItemEdit), erase(*windows->ItemErase), search(*windows->Search)
    {
        form.move(100, 50);
        form.show();
    }

    // Selects a list item as the user does, by the main window's selection handler.
    void Choose(int index)
    {
        form.ComboBox1->setCurrentIndex(index);
        form.ShowChosenEntry();
    }

    QPoint FromMainWindow(int left, int top) const { return form.pos() + QPoint(left, top); }

    // The main window shows `position` as its selected entry, list and table agreeing.
    void ExpectShown(int position)
    {
        EXPECT_EQ(form.Database().Entries().CurrentEntry, position);
        EXPECT_EQ(form.ComboBox1->currentIndex(), position - 1);
        EXPECT_EQ(form.LabelPage->text(),
                  QStringLiteral("%1 / %2").arg(position).arg(form.Database().Entries().EntryCount));
        EXPECT_EQ(form.LabeledEditURL->text(), form.Database().Entries()[position].URL);
        EXPECT_EQ(form.ComboBox1->Items(), form.Database().Entries().Names());
    }

    // The database was changed and not saved: the flag and the bold caption with " *".
    void ExpectMarkedChanged()
    {
        EXPECT_EQ(form.Database().State().DbSaved, 0);
        EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("minta.tvx *"));
        EXPECT_TRUE(form.GroupBoxMain->font().bold());
    }

    // The dialog is closed and the main window takes input again.
    void ExpectClosed(const QDialog& dialog)
    {
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(InputBlocked(form));
    }

    TItemAdd& add;
    TItemEdit& edit;
    TItemErase& erase;
    TSearch& search;
};
