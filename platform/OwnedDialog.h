#pragma once

#include <QDialog>
#include <QPointer>

// Keeps `window` above `owner` without making it a child, and window-modal to it: while the window is
// shown, the owner takes no key, mouse or close input (the window manager's close included) but keeps its
// look. Qt's setEnabled(false) would grey the owner and all its controls, and would not stop the close.
void KeepAboveOwner(QWidget& window, QWidget& owner);
// Only the stacking part: `window` stays above `owner` (a transient parent, not a QWidget parent).
void SetTransientOwner(QWidget& window, QWidget& owner);

// The width of `window` with its frame. Before its first showing the desktop has not framed it yet, and the
// frame of `framed`, a window already shown, stands in: the window manager frames the program's windows alike.
int FrameWidth(const QWidget& window, const QWidget& framed);

// A dialog window of the program: created once without a QWidget parent, kept above its owner and blocking
// it while shown (without a modal loop), a fixed border with only the close box in its title bar.
class TOwnedDialog : public QDialog
{
    Q_OBJECT

public:
    TOwnedDialog(QWidget& owner, const QString& caption);

public slots:
    // Every way of closing ends here: OK, Cancel, Esc and the title bar's close button. The close of a shown
    // dialog runs the dialog's FormClose, then gives the focus to the control chosen with FocusOnEveryClose.
    void done(int result) final;

protected:
    // A dialog that is tied to its owner later, with KeepAboveOwner.
    explicit TOwnedDialog(Qt::WindowFlags extraFlags);
    // The control that takes the focus after every close, once FormClose has run. None (the default): the
    // focus goes where the desktop puts it.
    void FocusOnEveryClose(QWidget* control) { FFocusOnClose = control; }
    // The dialog's own step on every close of a shown dialog, after the owner takes input again. The base
    // does its own steps itself, so an override calls no base version.
    virtual void FormClose() {}

private:
    QPointer<QWidget> FFocusOnClose;
};
