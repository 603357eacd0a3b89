#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_db_changed.h"

// What the user answered the unsaved-changes prompt.
enum class TUnsavedAnswer
{
    Save,    // "Igen"
    Discard, // "Nem" and Esc
    Cancel   // the close box: the command that asked is dropped
};

// The unsaved-changes prompt, shown before a command would drop the table's changes: leaving the program,
// closing the database, opening or dropping another file, starting a new one. It only asks: the main
// window acts on the answer and closes the prompt with Dismiss once the command may go on.
class Tdbchanged : public TMainWindowDialog, public Ui::Tdbchanged
{
    Q_OBJECT

public:
    Tdbchanged(TDatabase& database, TMainWindowHost& host);

    // Shows the prompt; the answer comes through Answered. Asking again while it is up asks once.
    void Ask();
    // The answer was acted on: the prompt goes without counting as cancelled.
    void Dismiss();

    void FormActivate();
    void ButtonIgenClick();
    void ButtonNemClick();
    void FormClose() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void Answered(TUnsavedAnswer answer);
};
