#pragma once

#include "platform/OwnedDialog.h"
#include "ui_OptionsForm.h"

class TForm1;

// The settings dialog: the automatic open at start-up and the default database. Shown without a modal
// loop; the main window takes no input until it closes.
class TOptions : public TOwnedDialog, public Ui::TOptions
{
    Q_OBJECT

public:
    explicit TOptions(TForm1& form1);

    // Shows the dialog beside the main window with the current choice checked.
    void ShowOptions();

    void ButtonOKClick();
    void ButtonMegseClick();
    void ButtonTallozClick();
    void RadioButtonIgenClick();
    void RadioButtonNemClick();
    void RadioButtonDefaultClick();

private:
    void SetupControls();
    // Checks `button` from code, running its click handler as a user's click does.
    void CheckFromCode(QRadioButton* button);

    TForm1& FForm1;
};
