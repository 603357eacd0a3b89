#pragma once

#include "platform/OwnedDialog.h"
#include "ui_OptionsForm.h"

struct TStartOptions;
class TPlatformServices;

// The settings dialog: the automatic open at start-up and the default database. Shown without a modal
// loop; the main window takes no input until it closes.
class TOptions : public TOwnedDialog, public Ui::TOptions
{
    Q_OBJECT

public:
    TOptions(QWidget& owner, TPlatformServices& services);

    // Shows the dialog at `topLeft` with the choice of `options` checked. It edits `options` itself: OK sets
    // the choice and answers with accepted(); a default database picked with "Tallóz" counts at once.
    void Open(TStartOptions& options, const QPoint& topLeft);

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

    TPlatformServices& FServices;
    TStartOptions* FOptions = nullptr; // what the dialog was opened with
};
