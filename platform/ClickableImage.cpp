/*
 * TPicture draws whichever SVG resource its enabled state selects, rendered through a shared
 * pixmap cache at the widget's size and pixel ratio, and repaints when the pictures or the enabled
 * state change. TClickableImage adds pointer handling: every press and release is reported, and
 * Clicked needs a left press followed by a left release inside the widget.
 */
#include "platform/ClickableImage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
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
    // With no greyed picture set, a disabled widget keeps showing the normal one.
    return !isEnabled() && !FGreyed.isEmpty() ? FGreyed : FNormal;
}

namespace {
// The picture of `resource` at `size` (in device-independent pixels), read from its SVG once per size and
// pixel ratio and then kept: every open and close repaints the window's pictures. Null for a missing resource.
QPixmap Rendered(const QString& resource, QSize size, qreal ratio)
{
    // The ratio is in the key, so pixmaps for screens of different scale are kept apart.
    const QString key =
        QStringLiteral("TPicture %1 %2x%3 %4").arg(resource).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // Physical pixels: 32x32 at ratio 2 gives 64x64, drawn back at 32x32 logical size once the
    // ratio is set.
    pixmap = QPixmap((QSizeF(size) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
} // namespace

void TPicture::paintEvent(QPaintEvent*)
{
    const QPixmap picture = Rendered(CurrentPicture(), size(), devicePixelRatioF());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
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
    // A press that started elsewhere, or a release dragged off the widget, gives no click.
    const bool click = FLeftPressed && rect().contains(event->position().toPoint());
    FLeftPressed = false;
    if (click)
        emit Clicked();
}
