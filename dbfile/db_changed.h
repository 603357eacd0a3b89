#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_db_changed.h"

// The unsaved-changes prompt shown when the program is about to end.
class Tdbchanged : public TDbDialog, public Ui::Tdbchanged
{
    Q_OBJECT

public:
    Tdbchanged(TDatabase& database, TMainWindowHost& host);

    void FormActivate();
    void ButtonIgenClick();
    void ButtonNemClick();
    void FormClose() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
};
