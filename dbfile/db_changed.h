#pragma once

#include "dbfile/dbpass_form.h"

class QLabel;
class QPushButton;
class TDatabase;
class TMainWindowHost;

// The unsaved-changes prompt shown when the program is about to end.
class Tdbchanged : public TDbDialog
{
    Q_OBJECT

public:
    Tdbchanged(TDatabase& database, TMainWindowHost& host);

    QLabel* LabelFigyelem = nullptr;
    QLabel* LabelSzoveg = nullptr;
    QPushButton* ButtonIgen = nullptr;
    QPushButton* ButtonNem = nullptr;

    void FormActivate();
    void ButtonIgenClick();
    void ButtonNemClick();
    void FormClose() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDatabase& FDatabase;
    TMainWindowHost& FHost;
};
