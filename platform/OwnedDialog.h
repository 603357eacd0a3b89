#pragma once

#include <QDialog>

// Keeps `window` above `owner` without making it a child: disabling the owner (as every dialog does to
// the main window while it is shown) must not disable the window too.
void KeepAboveOwner(QWidget& window, QWidget& owner);

// A dialog window of the program: created once without a QWidget parent, kept above its owner, a fixed
// border with only the close box in its title bar.
class TOwnedDialog : public QDialog
{
    Q_OBJECT

public:
    TOwnedDialog(QWidget& owner, const QString& caption);
};
