#include "dbfile/db_changed.h"

#include "dialogs/MainWindowHost.h"

#include <QKeyEvent>

Tdbchanged::Tdbchanged(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Adatbázis változás"), TCloseFocus::Kept)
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
    TMainWindowDialog::showEvent(event);
    setFocus();
}

// Placed again whenever it becomes the active window, as after a file dialog of "Igen" was cancelled, and
// also before it first shows, so that it comes up where it belongs.
void Tdbchanged::changeEvent(QEvent* event)
{
    TMainWindowDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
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
    TMainWindowDialog::keyPressEvent(event);
}

void Tdbchanged::Ask()
{
    show();
}

void Tdbchanged::Dismiss()
{
    accept();
}

void Tdbchanged::ButtonIgenClick()
{
    emit Answered(TUnsavedAnswer::Save);
}

void Tdbchanged::ButtonNemClick()
{
    emit Answered(TUnsavedAnswer::Discard);
}

// However the prompt closes; closed by its close box (not dismissed after an answer) it cancels the command,
// leaving the changes unsaved. The main window takes input again by itself once the prompt is gone.
void Tdbchanged::FormClose()
{
    if (result() == QDialog::Rejected)
        emit Answered(TUnsavedAnswer::Cancel);
}
