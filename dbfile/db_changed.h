#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_db_changed.h"

#include <functional>

// The unsaved-changes prompt, shown before a command would drop the table's changes: leaving the program,
// closing the database, opening or dropping another file, starting a new one.
class Tdbchanged : public TMainWindowDialog, public Ui::Tdbchanged
{
    Q_OBJECT

public:
    Tdbchanged(TDatabase& database, TMainWindowHost& host);

    // Shows the prompt for the command `proceed`: "Igen" runs it after a save that succeeded, "Nem" (and
    // Esc) after dropping the changes; the close box cancels it. A new question replaces a waiting one.
    void Ask(std::function<void()> proceed);

    void FormActivate();
    void ButtonIgenClick();
    void ButtonNemClick();
    void FormClose() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> FProceed;
};
