#include "platform/THintWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

// What a screen reader gets: a tool tip that says the hint's text.
class THintAccessible : public QAccessibleWidget
{
public:
    explicit THintAccessible(THintWindow* hint) : QAccessibleWidget(hint, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const THintWindow*>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* HintAccessible(const QString& /*className*/, QObject* object)
{
    auto* hint = qobject_cast<THintWindow*>(object);
    return hint != nullptr ? new THintAccessible(hint) : nullptr;
}
} // namespace

THintWindow::THintWindow(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(HintAccessible);
        return true;
    }();
}

void THintWindow::ActivateHint(const QRect& rect, const QString& hint)
{
    if (FCaption != hint) {
        FCaption = hint;
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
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
