#include "dbfile/db_changed.h"

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"

#include <QKeyEvent>

Tdbchanged::Tdbchanged(TDatabase& database, TMainWindowHost& host)
    : TDbDialog(database, host, QStringLiteral("Adatbázis változás"))
{
    setupUi(this);
    setFixedSize(size());
    // The question must be answered with a click: no button is default, so Enter presses nothing,
    // and the focus starts on the window itself, so Space presses nothing either.
    setFocusPolicy(Qt::StrongFocus);

    connect(ButtonIgen, &QPushButton::clicked, this, &Tdbchanged::ButtonIgenClick);
    connect(ButtonNem, &QPushButton::clicked, this, &Tdbchanged::ButtonNemClick);
}

void Tdbchanged::showEvent(QShowEvent* event)
{
    FormActivate();
    TDbDialog::showEvent(event);
    setFocus();
}

void Tdbchanged::FormActivate()
{
    move(FHost.FromTopLeft(30, 70));
}

// Esc answers "Nem"; the close box, which also goes through reject(), only returns to the program.
void Tdbchanged::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        ButtonNemClick();
        return;
    }
    TDbDialog::keyPressEvent(event);
}

void Tdbchanged::ButtonIgenClick()
{
    // A cancelled or failed save leaves the prompt up, as a refused close would show it again.
    if (FHost.SaveDatabase() != TSaveResult::Saved)
        return;
    accept();
    FHost.MainWindow().close();
}

void Tdbchanged::ButtonNemClick()
{
    FDatabase.DiscardChanges();
    reject();
    FHost.MainWindow().close();
}

// However the prompt closes; the close box alone leaves the changes unsaved and the program running.
// The main window takes input again by itself once the prompt is gone.
void Tdbchanged::FormClose() {}
