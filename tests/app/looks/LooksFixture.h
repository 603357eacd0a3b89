#pragma once

#include "app/OptionsForm.h"
#include "app/about.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "support/ProgramFixture.h"

#include <utility>
#include <vector>

// Every window of a fresh program, drawn as the program draws them: with its fonts and its style.
class LooksTest : public ProgramTest
{
protected:
    // The windows by the names the program gives them.
    std::vector<std::pair<const char*, QWidget*>> Windows() const
    {
        return {{"TForm1", windows->Form1.get()},       {"Tdbpassform", windows->dbpassform.get()},
                {"TAboutBox", windows->AboutBox.get()}, {"Tdbpasschange", windows->dbpasschange.get()},
                {"TSearch", windows->Search.get()},     {"TItemAdd", windows->ItemAdd.get()},
                {"TItemEdit", windows->ItemEdit.get()}, {"TItemErase", windows->ItemErase.get()},
                {"TNewDB", windows->NewDB.get()},       {"Tdbchanged", windows->dbchanged.get()},
                {"TOptions", windows->Options.get()}};
    }

    QWidget* Window(const char* name) const
    {
        for (const auto& [windowName, window] : Windows())
            if (qstrcmp(windowName, name) == 0)
                return window;
        return nullptr;
    }
};
