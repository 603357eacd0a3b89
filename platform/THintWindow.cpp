#include "platform/THintWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

namespace {
// The text starts this far inside the window's edges: a one-pixel frame plus a small margin.
constexpr int TextInsetX = 3;
constexpr int TextInsetY = 2;

// Slides `rect` left and up, then right and down, until it lies on `screen` where it fits.
QRect KeptOnScreen(QRect rect, const QRect& screen)
{
    rect.moveLeft(std::max(std::min(rect.left(), screen.right() + 1 - rect.width()), screen.left()));
    rect.moveTop(std::max(std::min(rect.top(), screen.bottom() + 1 - rect.height()), screen.top()));
    return rect;
}
} // namespace

THintWindow::THintWindow(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
}

void THintWindow::ActivateHint(const QRect& rect, const QString& hint)
{
    FCaption = hint;
    setWindowTitle(hint); // the window names its text for assistive tools and the desktop
    QRect placed = rect;
    const QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        placed = KeptOnScreen(rect, screen->geometry());
    setGeometry(placed);
    show();
    raise();
    update();
}

void THintWindow::ReleaseHandle()
{
    hide();
}

int THintWindow::TextWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

int THintWindow::TextHeight(const QString& /*text*/) const
{
    // One line, as a canvas measures it: the font's full height whatever the letters.
    return fontMetrics().height();
}

void THintWindow::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(rect().adjusted(TextInsetX, TextInsetY, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     FCaption);
}
