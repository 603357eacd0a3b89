#pragma once

#include "dbfile/dbpass_form.h"

class QLabel;
class QPushButton;
class TForm1;

// The unsaved-changes prompt shown when the program is about to end.
class Tdbchanged : public TDbDialog
{
    Q_OBJECT

public:
    explicit Tdbchanged(TForm1& form1);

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
    TForm1& FForm1;
};
