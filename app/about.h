#pragma once

#include "platform/OwnedDialog.h"
#include "ui_about.h"

class TPlatformServices;

// The about box: program name and version, one sentence about it, its author, the home-page link and
// the start count. A top-level window with no parent, tied to the main window with KeepAboveOwner; the main
// window shows it with show() and takes the focus back on Closed().
class TAboutBox : public TOwnedDialog, private Ui::TAboutBox
{
    Q_OBJECT

public:
    TAboutBox(int startCount, TPlatformServices& services);

signals:
    // The home-page link was clicked; the main window opens its home page.
    void HomePageClicked();
    // The box has closed, by OK, Enter, Esc or its close button.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(int startCount);
    void LoadProgramIcon();
    void FormClose() override;
    void OKButtonClick();
    void LabelWebPageMouseMove();
    void LabelWebPageMouseLeave();
    void LabelWebPageClick();
    void ProgramIconClick();

    TPlatformServices& FServices;
};
