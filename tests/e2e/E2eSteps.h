#pragma once

// Steps a person takes with the program, shared by the end-to-end tests.

#include "ProgramRun.h"
#include "TestDatabase.h"

#include <QFileInfo>
#include <QRect>

#include <gtest/gtest.h>

// The menus in the menu bar, left to right.
enum class TMenu
{
    Fajl = 0,
    Szerkesztes = 1,
    Sugo = 2
};

// The program of `home` runs in a Hungarian session, in the locale the test set-up makes in the build folder;
// false when that is missing.
inline bool UseHungarianLocale(TProgramHome& home)
{
    home.SetSession({{QStringLiteral("LOCPATH"), QStringLiteral(TITOKVAR_LOCALE_DIR)},
                     {QStringLiteral("LC_ALL"), QStringLiteral("hu_HU.UTF-8")}});
    return QFileInfo::exists(QStringLiteral(TITOKVAR_LOCALE_DIR "/hu_HU.UTF-8"));
}

// "jelszavak.tvx" in `home` with the entries "alfa" and "beta" under TestPassword; empty when it could not
// be written.
inline QString WriteTwoEntryDatabase(TProgramHome& home)
{
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    return WriteTestDatabase(db, {TestEntry("alfa", "jelszo1"), TestEntry("beta", "jelszo2")}) ? db : QString();
}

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

// The start brought up the password prompt over the main window: the test password goes in, and the main
// window takes the focus back.
inline void EnterPasswordAtStart(TProgramRun& run)
{
    const Window main = run.MainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(EnterPassword(run, TestPassword));
    ASSERT_TRUE(WaitUntil([&] { return run.Desktop().ActiveWindow() == main; }));
}

// The program's window that has the focus once it is none of `known`.
inline Window WaitForNewActiveWindow(TProgramRun& run, const QList<Window>& known)
{
    Window active = 0;
    WaitUntil([&] {
        active = run.ActiveWindowOfMine();
        return active != 0 && !known.contains(active);
    });
    return active;
}

// Opens a dialog with `open`, waits for it to have the focus, runs `fill` and waits for it to go.
inline void InDialog(TProgramRun& run, const char* title, const std::function<void()>& open,
                     const std::function<void(TXDesktop&)>& fill)
{
    TXDesktop& desktop = run.Desktop();
    // A key pressed while no window has the focus (between a dialog going and the main window getting it
    // back) is lost, as it would be for a person.
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
    open();
    const Window dialog = run.WaitForWindow(QString::fromUtf8(title));
    ASSERT_NE(dialog, 0u) << title;
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == dialog; })) << title;
    fill(desktop);
    ASSERT_TRUE(WaitUntil([&] { return !desktop.IsMapped(dialog); })) << title << " stayed open";
}

inline void AddEntry(TProgramRun& run, const QString& name, const QString& url, const QString& password)
{
    InDialog(
        run, "Bejegyzés hozzáadása", [&] { run.Desktop().Key("Insert"); },
        [&](TXDesktop& d) {
            for (const QString& field : {name, url, QStringLiteral("anna")}) {
                d.Type(field);
                d.Key("Tab");
            }
            d.Type(password);
            d.Key("Return");
        });
}

// The password of the entry the main window shows, as its clipboard picture copies it; waits until it is
// `expected` and returns what the clipboard holds then.
inline QByteArray ShownPassword(TProgramRun& run, const QByteArray& expected)
{
    TXDesktop& desktop = run.Desktop();
    if (!WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }))
        return "(the main window has no focus)";
    const QPoint picture = run.OnMainArea(287, 206);
    desktop.Click(picture.x(), picture.y());
    QByteArray copied;
    WaitUntil([&] { return (copied = desktop.ClipboardText()) == expected; });
    return copied;
}

// Searches for `term` and clicks the first row of the result list with the pointer: the main window shows
// that row's entry meanwhile (its look changes). Closed with Esc.
inline void SearchAndChoose(TProgramRun& run, const QString& term)
{
    TXDesktop& desktop = run.Desktop();
    const Window main = run.MainWindow();
    InDialog(
        run, "Keresés", [&] { desktop.Key("f", {"Control"}); },
        [&](TXDesktop& d) {
            const TScreenRect search = d.Geometry(d.ActiveWindow());
            // The result list's first row, below its column titles.
            const TScreenRect firstRow{search.X + 10, search.Y + 100, 100, 12};
            const QByteArray emptyList = WaitForSteady([&] { return d.Pixels(firstRow); }).value_or(QByteArray());
            d.Type(term);
            d.Key("Return");
            ASSERT_TRUE(WaitUntil([&] { return d.Pixels(firstRow) != emptyList; })) << "no hit listed";
            const QPoint area = run.OnMainArea(0, 0);
            const TScreenRect shown{area.x(), area.y(), 316, 354};
            const QByteArray before = WaitForSteady([&] { return d.Pixels(shown); }).value_or(QByteArray());
            d.Click(firstRow.X + 40, firstRow.Y + firstRow.Height / 2);
            ASSERT_TRUE(WaitUntil([&] { return d.Pixels(shown) != before; })) << "the main window shows no other entry";
            d.KeyDown("Escape", true); // held until the main window has the focus again, as a person's key is
        });
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
    desktop.KeyDown("Escape", false);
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
