#pragma once

// What a screen reader gets from the program: its windows and controls over AT-SPI, on a session bus and an
// accessibility bus of the test program's own (nothing of the user's session is reached).

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// libatspi's own type, without its header: glib's headers clash with Qt's keywords.
typedef struct _AtspiAccessible AtspiAccessible;

// One object of the program's accessible tree: a window, a control, a label. Empty when nothing was found.
class TAccessible
{
public:
    TAccessible() = default;
    // Takes over a reference the caller holds.
    explicit TAccessible(AtspiAccessible* object) : FObject(object) {}
    TAccessible(const TAccessible& other);
    TAccessible& operator=(const TAccessible& other);
    ~TAccessible();

    bool IsNull() const { return FObject == nullptr; }
    explicit operator bool() const { return !IsNull(); }

    QString Name() const;
    // The names of the objects that label this one (a combo box's label, through its buddy).
    QString LabelledBy() const;
    // What a screen reader calls it: its name, or else the name of its label.
    QString SpokenName() const;
    // A hint (tool tip).
    QString Description() const;
    // The role's name as AT-SPI spells it: "push button", "text", "combo box", "dialog", "label" ...
    QString Role() const;
    // The whole text of a control with a text interface (an edit, a label); empty when it has none.
    QString Text() const;
    bool HasText() const;
    int Pid() const;

    bool Focusable() const;
    bool Focused() const;
    bool Enabled() const;
    // On the screen: shown, and its window too.
    bool Showing() const;

    QList<TAccessible> Children() const;
    // This object and everything below it, depth first.
    QList<TAccessible> Tree() const;
    // The first object of the tree (this one included) of role `role` and named `name`; an empty role or
    // name matches any.
    TAccessible Find(const QString& role, const QString& name = {}) const;
    QList<TAccessible> FindAll(const std::function<bool(const TAccessible&)>& match) const;

    // Replaces an editable text's contents, as a screen reader's user typing does; false when it has none.
    bool SetText(const QString& text);
    // The control's first action (a button's press, a check box's toggle); false when it has none.
    bool DoDefaultAction();

    // "push button \"OK\"": for messages.
    QString Describe() const;

    AtspiAccessible* Object() const { return FObject; }

private:
    AtspiAccessible* FObject = nullptr;
};

// The buses a screen reader talks over, started once per test program (a session bus with only the
// accessibility bus launcher on it) and ended after the last test.
class TAtSpi
{
public:
    static TAtSpi& Get();
    static void Shutdown();
    ~TAtSpi();

    // For the program's environment: DBUS_SESSION_BUS_ADDRESS and AT_SPI_BUS_ADDRESS.
    QByteArray SessionBus() const { return FSessionBus; }
    QByteArray AccessibilityBus() const { return FAccessibilityBus; }

    // The application of process `pid`, once it has joined the accessibility bus; empty when it never does.
    TAccessible Application(int pid, int limitMs = 20000);
    // The top-level windows of process `pid` that are on the screen.
    QList<TAccessible> Windows(int pid);
    // The window of process `pid` named `title` once it is on the screen; empty when it never comes.
    TAccessible WaitForWindow(int pid, const QString& title, int limitMs = 20000);

private:
    TAtSpi() = default;
    bool Start();

    QByteArray FSessionBus;
    QByteArray FAccessibilityBus;
};
