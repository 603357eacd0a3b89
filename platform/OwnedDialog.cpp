#include "platform/OwnedDialog.h"

#include <QEvent>
#include <QWindow>

namespace {
const QString OwnerLinkName = QStringLiteral("TitokvarOwnerLink");

// Ties the window to its owner at each showing, once Qt has made its native window and before the desktop
// sees it. The native window is made no earlier: one made before the window's first move is placed by its
// client area instead of its frame, as the window manager has not framed it yet.
class TOwnerLink : public QObject
{
public:
    TOwnerLink(QWidget& window, QWidget& owner) : QObject(&window), FOwner(&owner)
    {
        setObjectName(OwnerLinkName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && FOwner != nullptr) {
            auto* window = static_cast<QWidget*>(watched);
            FOwner->winId(); // an owner not shown yet gets its native window now, so that the link holds
            window->windowHandle()->setTransientParent(FOwner->windowHandle());
        }
        return false;
    }

private:
    QPointer<QWidget> FOwner;
};
} // namespace

void SetTransientOwner(QWidget& window, QWidget& owner)
{
    delete window.findChild<QObject*>(OwnerLinkName, Qt::FindDirectChildrenOnly); // one owner at a time
    new TOwnerLink(window, owner);
}

void KeepAboveOwner(QWidget& window, QWidget& owner)
{
    SetTransientOwner(window, owner);
    // Modal to the transient parent only; a message box shown meanwhile stays usable.
    window.setWindowModality(Qt::WindowModal);
}

int FrameWidth(const QWidget& window, const QWidget& framed)
{
    const int width = window.frameGeometry().width();
    return width != window.width() ? width : width + framed.frameGeometry().width() - framed.width();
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
