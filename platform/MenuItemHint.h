#pragma once

#include "platform/THintWindow.h"

#include <QPoint>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;

// Shows the hint of the highlighted menu item beside the mouse pointer: half a second after the item
// is highlighted, until two and a half seconds after. A menu item's hint is its QAction::statusTip().
class TMenuItemHint : public THintWindow
{
    Q_OBJECT

public:
    explicit TMenuItemHint(QWidget* owner = nullptr);
    ~TMenuItemHint() override;

    // Arms the hint of `menuItem`, or cancels it for no item or an item without a hint.
    void DoActivateHint(QAction* menuItem);

    // Where the mouse pointer is, in screen coordinates; QCursor::pos unless replaced.
    void SetPointerSource(std::function<QPoint()> source);

private:
    void ShowTimerTimer();
    void HideTimerTimer();

    QPointer<QAction> activeMenuItem;
    QTimer* showTimer; // objectName "showTimer"
    QTimer* hideTimer; // objectName "hideTimer"
    std::function<QPoint()> FPointerPos;
};

// Makes the items of `menuBar`'s menus (and their submenus) drive `hint` as they are highlighted, by
// mouse or keyboard; disabled items too. Call it once the menus are in the bar; items added to them
// later are covered.
void InstallMenuHints(QMenuBar* menuBar, TMenuItemHint* hint);

// The items of `menu` never show a hint, whatever their status tips say.
void ExcludeFromMenuHints(QMenu* menu);
