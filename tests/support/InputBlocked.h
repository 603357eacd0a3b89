#pragma once

// Whether a window takes input, asked through the window system's event path (as the platform delivers a
// key, a click and the window manager's close), not by calling the handlers.

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace InputBlockedDetail {
// Counts the key and mouse presses and the close events that reach `window` or one of its children.
class TInputCounter : public QObject
{
public:
    explicit TInputCounter(QWidget& window) : FWindow(window) { qApp->installEventFilter(this); }
    ~TInputCounter() override { qApp->removeEventFilter(this); }

    int Reached = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool input = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::Close;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (input && widget != nullptr && (widget == &FWindow || FWindow.isAncestorOf(widget)))
            ++Reached;
        return false;
    }

private:
    QWidget& FWindow;
};
} // namespace InputBlockedDetail

// True when neither a key, a mouse button nor the window manager's close reaches the shown `window`. A key or click
// that does reach it is harmless (a key no command uses, a click on its bottom-left corner); the close is only tried
// once neither reached it, so a window that takes input stays open.
inline bool InputBlocked(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || !window.isVisible())
        return false;
    InputBlockedDetail::TInputCounter counter(window);
    using Deliver = QWindowSystemInterface::SynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Deliver>(handle, QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Deliver>(handle, QEvent::KeyRelease, Qt::Key_F24, Qt::NoModifier);
    const QPointF corner(1, window.height() - 2);
    const QPointF global = window.mapToGlobal(corner);
    QWindowSystemInterface::handleMouseEvent<Deliver>(handle, corner, global, Qt::LeftButton, Qt::LeftButton,
                                                      QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Deliver>(handle, corner, global, Qt::NoButton, Qt::LeftButton,
                                                      QEvent::MouseButtonRelease);
    if (counter.Reached > 0)
        return false;
    QWindowSystemInterface::handleCloseEvent<Deliver>(handle);
    return counter.Reached == 0 && window.isVisible();
}
