#pragma once

#include <QString>
#include <QWidget>

// A borderless tool-tip style window that shows one text in the tool-tip colours and font at a given
// screen rectangle. It takes no focus and no mouse input, so it can stand over an open menu.
class THintWindow : public QWidget
{
    Q_OBJECT

public:
    // `owner` only ties the window's lifetime to another widget; it stays a top-level window.
    explicit THintWindow(QWidget* owner = nullptr);

    // Shows `hint` in `rect` (screen coordinates), moved as little as needed to stay on its screen.
    void ActivateHint(const QRect& rect, const QString& hint);
    // Takes the window off the screen.
    void ReleaseHandle();

    // The text's size as this window paints it: advance width and line height, in pixels.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    QString Caption() const { return FCaption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
};
