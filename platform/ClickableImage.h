#pragma once

#include <QString>
#include <QWidget>

// A picture drawn from an SVG resource, stretched to the widget's size. A disabled picture shows
// its greyed drawing when it has one.
class TPicture : public QWidget
{
    Q_OBJECT

public:
    explicit TPicture(QWidget* parent = nullptr);

    void SetPictures(const QString& normal, const QString& greyed = QString());
    // The resource drawn now, following the enabled state.
    QString CurrentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString FNormal;
    QString FGreyed;
};

// A picture the user presses and clicks, with a hand cursor. A disabled one sends nothing. A screen reader
// names it by its hint, which says what it does.
class TClickableImage : public TPicture
{
    Q_OBJECT

public:
    explicit TClickableImage(QWidget* parent = nullptr);

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    // Left button pressed and released over the picture.
    void Clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FLeftPressed = false;
};
