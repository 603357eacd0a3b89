#include "platform/OwnedDialog.h"

#include <QWindow>

void SetTransientOwner(QWidget& window, QWidget& owner)
{
    owner.winId(); // both need their native windows for the link
    window.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

void KeepAboveOwner(QWidget& window, QWidget& owner)
{
    SetTransientOwner(window, owner);
    // Modal to the transient parent only; a message box shown meanwhile stays usable.
    window.setWindowModality(Qt::WindowModal);
}

TOwnedDialog::TOwnedDialog(Qt::WindowFlags extraFlags)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | extraFlags);
}

TOwnedDialog::TOwnedDialog(QWidget& owner, const QString& caption) : TOwnedDialog(Qt::WindowFlags())
{
    setWindowTitle(caption);
    KeepAboveOwner(*this, owner);
}

void TOwnedDialog::done(int result)
{
    const bool wasVisible = isVisible();
    QDialog::done(result);
    if (!wasVisible)
        return;
    FormClose();
    if (FFocusOnClose != nullptr)
        FFocusOnClose->setFocus();
}
