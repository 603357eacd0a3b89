#include "platform/MenuItemHint.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

namespace {
// The desktop's usual hint pauses: delay before showing, and time from highlighting to hiding.
constexpr int HintPauseMs = 500;
constexpr int HintHidePauseMs = 2500;
// The hint's top-left corner is this far right of and below the pointer.
constexpr int PointerOffset = 16;
// Room around the text: frame and margins.
constexpr int HintExtraWidth = 6;
constexpr int HintExtraHeight = 4;

const char* const NoMenuHintsProperty = "titokvarNoMenuHints";

QTimer* MakeHintTimer(QObject* owner, const char* name, int interval)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

// Reports to the hint window every change of the highlighted item in the watched menus, once per
// change, as the desktop's menu-selection notice does. Qt repeats its hovered signal on every mouse
// move and says nothing when the pointer reaches a separator or a disabled item, so the pointer's
// moves over the menus are watched too.
class TMenuHintTracker : public QObject
{
public:
    explicit TMenuHintTracker(TMenuItemHint* hint) : QObject(hint), FHint(hint) {}

    void Watch(QMenu* menu)
    {
        connect(menu, &QMenu::hovered, this, [this, menu](QAction* item) { Highlight(menu, item); });
        connect(menu, &QMenu::aboutToHide, this, &TMenuHintTracker::Cancel);
        menu->installEventFilter(this);
        for (QAction* item : menu->actions())
            if (item->menu() != nullptr)
                Watch(item->menu());
    }

    // A top-level title highlighted or a menu closed: away with the hint at once.
    void Cancel()
    {
        FHighlighted = nullptr;
        FHint->DoActivateHint(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto* menu = static_cast<QMenu*>(watched);
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            QAction* item = menu->actionAt(pos);
            if (menu->rect().contains(pos) && !QtHighlights(menu, item))
                Highlight(menu, item);
        }
        return false;
    }

private:
    static bool QtHighlights(QMenu* menu, QAction* item)
    {
        return item != nullptr && !item->isSeparator() &&
               (item->isEnabled() || menu->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, menu));
    }

    void Highlight(QMenu* menu, QAction* item)
    {
        if (item == FHighlighted)
            return;
        FHighlighted = item;
        const bool silent = item == nullptr || item->isSeparator() || menu->property(NoMenuHintsProperty).toBool();
        FHint->DoActivateHint(silent ? nullptr : item);
    }

    TMenuItemHint* FHint;
    QPointer<QAction> FHighlighted;
};
} // namespace

TMenuItemHint::TMenuItemHint(QWidget* owner)
    : THintWindow(owner), showTimer(MakeHintTimer(this, "showTimer", HintPauseMs)),
      hideTimer(MakeHintTimer(this, "hideTimer", HintHidePauseMs)), FPointerPos([] { return QCursor::pos(); })
{
    // A timer counts down only while its handler is armed: start() arms it afresh, stop() disarms it.
    connect(showTimer, &QTimer::timeout, this, &TMenuItemHint::ShowTimerTimer);
    connect(hideTimer, &QTimer::timeout, this, &TMenuItemHint::HideTimerTimer);
}

TMenuItemHint::~TMenuItemHint()
{
    hideTimer->stop();
    showTimer->stop();
    ReleaseHandle();
}

void TMenuItemHint::SetPointerSource(std::function<QPoint()> source)
{
    FPointerPos = std::move(source);
}

void TMenuItemHint::DoActivateHint(QAction* menuItem)
{
    HideTimerTimer();
    if (menuItem != nullptr && !menuItem->statusTip().isEmpty()) {
        activeMenuItem = menuItem;
        showTimer->start();
        hideTimer->start();
    } else {
        // A show timer still running from an earlier item then finds nothing to show.
        activeMenuItem = nullptr;
    }
}

void TMenuItemHint::ShowTimerTimer()
{
    if (activeMenuItem) {
        const QString hint = activeMenuItem->statusTip();
        const QPoint pointer = FPointerPos();
        const QRect rect(pointer.x() + PointerOffset, pointer.y() + PointerOffset, TextWidth(hint) + HintExtraWidth,
                         TextHeight(hint) + HintExtraHeight);
        ActivateHint(rect, hint);
    }
    showTimer->stop();
}

void TMenuItemHint::HideTimerTimer()
{
    ReleaseHandle();
    hideTimer->stop();
}

void InstallMenuHints(QMenuBar* menuBar, TMenuItemHint* hint)
{
    auto* tracker = new TMenuHintTracker(hint);
    // The bar repeats the hovered signal of every item of a menu it opened; only its own titles cancel.
    QObject::connect(menuBar, &QMenuBar::hovered, tracker, [menuBar, tracker](QAction* item) {
        if (menuBar->actions().contains(item))
            tracker->Cancel();
    });
    for (QAction* title : menuBar->actions())
        if (title->menu() != nullptr)
            tracker->Watch(title->menu());
}

void ExcludeFromMenuHints(QMenu* menu)
{
    menu->setProperty(NoMenuHintsProperty, true);
}
