#pragma once

// Steps a person takes with the program, shared by the end-to-end tests.

#include "ProgramRun.h"

#include <QRect>

#include <gtest/gtest.h>

// The menus in the menu bar, left to right.
enum class TMenu
{
    Fajl = 0,
    Szerkesztes = 1,
    Sugo = 2
};

// Types the password into the prompt that is up and presses Enter; true once the prompt has gone.
inline bool EnterPassword(TProgramRun& run, const QString& password)
{
    TXDesktop& desktop = run.Desktop();
    const Window prompt = run.WaitForWindow(Seen::PasswordPrompt);
    if (!prompt || !WaitUntil([&] { return desktop.ActiveWindow() == prompt; }))
        return false;
    desktop.Type(password);
    desktop.Key("Return");
    return WaitUntil([&] { return !desktop.IsMapped(prompt); });
}

// Opens a menu with a click on the menu bar and picks an item counted from the menu's end with the arrow
// keys (1: the last item).
inline void PickMenuItem(TProgramRun& run, TMenu menu, int fromEnd)
{
    TXDesktop& desktop = run.Desktop();
    const TScreenRect main = desktop.Geometry(run.MainWindow());
    desktop.Click(main.X + 10, main.Y + 10); // "Fájl", the first title
    // Keys go to a menu only once it is open and holds the keyboard.
    Window open = 0;
    ASSERT_TRUE(WaitUntil([&] { return (open = desktop.OpenMenu()) != 0; }));
    for (int i = 0; i < static_cast<int>(menu); ++i) {
        desktop.Key("Right");
        const Window before = open;
        ASSERT_TRUE(WaitUntil([&] { return (open = desktop.OpenMenu()) != 0 && open != before; }));
    }
    for (int i = 0; i < fromEnd; ++i)
        desktop.Key("Up");
    desktop.Key("Return");
}

// The screen's pixels in `area`, with those under any of `covered` blanked out: what stays in view.
inline QByteArray PixelsInView(TXDesktop& desktop, const QRect& area, const QList<QRect>& covered)
{
    QByteArray pixels = desktop.Pixels({area.x(), area.y(), area.width(), area.height()});
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QPoint at(area.x() + x, area.y() + y);
            for (const QRect& c : covered) {
                if (c.contains(at))
                    std::fill_n(pixels.begin() + 3 * (y * area.width() + x), 3, '\0');
            }
        }
    }
    return pixels;
}

inline QRect ToRect(const TScreenRect& r)
{
    return QRect(r.X, r.Y, r.Width, r.Height);
}
