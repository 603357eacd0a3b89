#include "platform/OwnedDialog.h"

#include <QWindow>

void KeepAboveOwner(QWidget& window, QWidget& owner)
{
    owner.winId(); // both need their native windows for the link
    window.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

TOwnedDialog::TOwnedDialog(QWidget& owner, const QString& caption)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    KeepAboveOwner(*this, owner);
}
