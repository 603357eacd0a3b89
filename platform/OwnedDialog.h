#pragma once

#include <QDialog>

// Keeps `window` above `owner` without making it a child, and window-modal to it: while the window is
// shown, the owner takes no key, mouse or close input (the window manager's close included) but keeps its
// look. Qt's setEnabled(false) would grey the owner and all its controls, and would not stop the close.
void KeepAboveOwner(QWidget& window, QWidget& owner);
// Only the stacking part: `window` stays above `owner` (a transient parent, not a QWidget parent).
void SetTransientOwner(QWidget& window, QWidget& owner);

// A dialog window of the program: created once without a QWidget parent, kept above its owner and blocking
// it while shown (without a modal loop), a fixed border with only the close box in its title bar.
class TOwnedDialog : public QDialog
{
    Q_OBJECT

public:
    TOwnedDialog(QWidget& owner, const QString& caption);

public slots:
    // Every way of closing ends here: OK, Cancel, Esc and the title bar's close button.
    void done(int result) override;

protected:
    // A dialog that is tied to its owner later, with KeepAboveOwner.
    explicit TOwnedDialog(Qt::WindowFlags extraFlags);
    // Runs once on every close of a shown dialog, after the owner takes input again.
    virtual void FormClose() {}
};
