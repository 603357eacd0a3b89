// The menu-hint window driven through a real menu bar: items highlighted by mouse and keyboard,
// timers fired by hand (a stopped timer never fires).
#include "platform/MenuItemHint.h"

#include <QAccessible>
#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
const QString OpenHint = QStringLiteral("Meglévő adatbázis megnyitása");
const QString CloseHint = QStringLiteral("Megnyitott adatbázis bezárása");

class MenuItemHintTest : public testing::Test
{
protected:
    MenuItemHintTest()
    {
        Fajl = Bar.addMenu(QStringLiteral("&Fájl"));
        Megnyitas = AddItem(Fajl, QStringLiteral("Megnyitás"), OpenHint);
        Separator = Fajl->addSeparator();
        Bezaras = AddItem(Fajl, QStringLiteral("Bezárás"), CloseHint);
        IeTxt = Bar.addMenu(QStringLiteral("ieTXT"));
        ITxt = AddItem(IeTxt, QStringLiteral("iTXT"), QStringLiteral("a hint that must never show"));
        ExcludeFromMenuHints(IeTxt);
        Hint.SetPointerSource([this] { return Pointer; });
        InstallMenuHints(&Bar, &Hint);
        Bar.resize(300, 25);
        Bar.show();
    }

    static QAction* AddItem(QMenu* menu, const QString& caption, const QString& hint)
    {
        QAction* item = menu->addAction(caption);
        item->setStatusTip(hint);
        return item;
    }

    // Opened from the bar, as a user does: the bar then repeats the hovered signal of the menu's items.
    void Open(QMenu* menu)
    {
        // A menu ignores the first small moves of a pointer that rests where it opened.
        QCursor::setPos(0, 0);
        QTest::mouseClick(&Bar, Qt::LeftButton, {}, Bar.actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    }

    // Moves the mouse over an item, twice, as a hand does: Qt repeats its hover signal on every move.
    static void PointAt(QMenu* menu, QAction* item)
    {
        const QPoint centre = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, centre);
        QTest::mouseMove(menu, centre + QPoint(2, 0));
    }

    QTimer* Timer(const char* name) { return Hint.findChild<QTimer*>(QLatin1String(name)); }

    void Fire(const char* name)
    {
        QTimer* timer = Timer(name);
        ASSERT_NE(timer, nullptr);
        if (timer->isActive())
            QMetaObject::invokeMethod(timer, "timeout");
    }

    // A screen reader gets the text too, from a tool tip.
    bool Shows(const QString& text)
    {
        const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&Hint);
        return Hint.isVisible() && Hint.Caption() == text && read != nullptr && read->role() == QAccessible::ToolTip &&
               read->text(QAccessible::Name) == text;
    }

    QMenuBar Bar;
    QMenu* Fajl = nullptr;
    QMenu* IeTxt = nullptr;
    QAction* Megnyitas = nullptr;
    QAction* Separator = nullptr;
    QAction* Bezaras = nullptr;
    QAction* ITxt = nullptr;
    QPoint Pointer{100, 120};
    TMenuItemHint Hint;
};

TEST_F(MenuItemHintTest, HighlightedItemShowsItsHintBesideThePointerAfterThePauseThenHides)
{
    Open(Fajl);
    PointAt(Fajl, Megnyitas);
    ASSERT_TRUE(Timer("showTimer")->isActive());
    ASSERT_TRUE(Timer("hideTimer")->isActive());
    EXPECT_EQ(Timer("showTimer")->interval(), 500);
    EXPECT_EQ(Timer("hideTimer")->interval(), 2500);
    EXPECT_FALSE(Hint.isVisible());

    Pointer = QPoint(200, 150); // where the pointer is when the pause ends counts
    Fire("showTimer");
    ASSERT_TRUE(Shows(OpenHint));
    const QFontMetrics metrics(Hint.font());
    EXPECT_EQ(Hint.geometry(), QRect(216, 166, metrics.horizontalAdvance(OpenHint) + 6, metrics.height() + 4));
    EXPECT_FALSE(Timer("showTimer")->isActive());

    PointAt(Fajl, Megnyitas); // a hand's jitter within the same item changes nothing
    EXPECT_TRUE(Shows(OpenHint));
    EXPECT_FALSE(Timer("showTimer")->isActive());

    Fire("hideTimer");
    EXPECT_FALSE(Hint.isVisible());
    EXPECT_FALSE(Timer("hideTimer")->isActive());
}

TEST_F(MenuItemHintTest, MovingOnBeforeThePauseEndsShowsOnlyTheLastItem)
{
    Open(Fajl);
    PointAt(Fajl, Megnyitas);
    PointAt(Fajl, Bezaras);
    Fire("showTimer");
    EXPECT_TRUE(Shows(CloseHint));
}

TEST_F(MenuItemHintTest, KeyboardHighlightingShowsTheHintAtTheMousePointer)
{
    Open(Fajl);
    QTest::keyClick(Fajl, Qt::Key_Down);
    ASSERT_EQ(Fajl->activeAction(), Megnyitas);
    Fire("showTimer");
    ASSERT_TRUE(Shows(OpenHint));
    EXPECT_EQ(Hint.geometry().topLeft(), Pointer + QPoint(16, 16));
}

TEST_F(MenuItemHintTest, DisabledItemStillShowsItsHint)
{
    Bezaras->setEnabled(false);
    Open(Fajl);
    PointAt(Fajl, Megnyitas);
    PointAt(Fajl, Bezaras);
    Fire("showTimer");
    EXPECT_TRUE(Shows(CloseHint));
}

// Each way of leaving a shown hint takes it away at once, and nothing shows up later either.
TEST_F(MenuItemHintTest, ClosingTheMenuOrHighlightingWhatHasNoHintRemovesTheHintAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"separator", [this] { PointAt(Fajl, Separator); }},
        {"Esc", [this] { QTest::keyClick(Fajl, Qt::Key_Escape); }},
        {"menu closed", [this] { Fajl->hide(); }},
        {"top-level title", [this] { emit Bar.hovered(Fajl->menuAction()); }},
        {"ieTXT item",
         [this] {
             Fajl->hide();
             Open(IeTxt);
             PointAt(IeTxt, ITxt);
         }},
        {"item without a hint",
         [this] {
             Bezaras->setStatusTip(QString());
             PointAt(Fajl, Bezaras);
         }},
    };
    for (const auto& [name, leave] : cases) {
        SCOPED_TRACE(name);
        Bezaras->setStatusTip(CloseHint);
        Open(Fajl);
        PointAt(Fajl, Megnyitas);
        Fire("showTimer");
        ASSERT_TRUE(Shows(OpenHint));

        leave();
        EXPECT_FALSE(Hint.isVisible());
        EXPECT_FALSE(Timer("hideTimer")->isActive());
        Fire("showTimer");
        Fire("hideTimer");
        EXPECT_FALSE(Hint.isVisible());
        Fajl->hide();
        IeTxt->hide();
    }
}

// Highlighting a separator while the pause runs: the running show timer finds no item and shows nothing.
TEST_F(MenuItemHintTest, ShowTimerWithNoActiveItemShowsNothing)
{
    Open(Fajl);
    PointAt(Fajl, Megnyitas);
    PointAt(Fajl, Separator);
    ASSERT_TRUE(Timer("showTimer")->isActive());
    Fire("showTimer");
    EXPECT_FALSE(Hint.isVisible());
    EXPECT_FALSE(Timer("showTimer")->isActive());
}

TEST_F(MenuItemHintTest, ShownHintStaysOnTheScreenNearItsEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Pointer = screen.bottomRight() - QPoint(5, 5);
    Hint.DoActivateHint(Megnyitas);
    Fire("showTimer");
    ASSERT_TRUE(Shows(OpenHint));
    EXPECT_TRUE(screen.contains(Hint.geometry())) << Hint.geometry().x() << "," << Hint.geometry().y();
}
} // namespace
