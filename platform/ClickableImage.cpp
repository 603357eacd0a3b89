#include "platform/ClickableImage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

TPicture::TPicture(QWidget* parent) : QWidget(parent) {}

void TPicture::SetPictures(const QString& normal, const QString& greyed)
{
    FNormal = normal;
    FGreyed = greyed;
    update();
}

QString TPicture::CurrentPicture() const
{
    return !isEnabled() && !FGreyed.isEmpty() ? FGreyed : FNormal;
}

void TPicture::paintEvent(QPaintEvent*)
{
    // A missing resource draws nothing.
    QSvgRenderer renderer(CurrentPicture());
    if (!renderer.isValid())
        return;
    QPainter painter(this);
    renderer.render(&painter, QRectF(rect()));
}

void TPicture::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

TClickableImage::TClickableImage(QWidget* parent) : TPicture(parent)
{
    setCursor(Qt::PointingHandCursor);
}

bool TClickableImage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return TPicture::event(event);
}

void TClickableImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FLeftPressed = true;
    emit MouseDown(event->button());
}

void TClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button());
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = FLeftPressed && rect().contains(event->position().toPoint());
    FLeftPressed = false;
    if (click)
        emit Clicked();
}
