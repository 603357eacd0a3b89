#pragma once

// A real X desktop for the end-to-end tests: an Xvfb server with the openbox window manager, and what a
// person does and sees on it: windows with their titles, stacking and focus, keys and pointer through XTest,
// the clipboard and its targets, the pixels of a window.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

// Xlib's own types, without its header: its macros (Status, Bool, None ...) clash with Qt's.
typedef struct _XDisplay Display;
typedef unsigned long Window;
typedef unsigned long Atom;

// How long a wait for something the program should do may take before the test fails.
constexpr int WaitLimitMs = 20000;
// How long a check that something does NOT happen watches for it.
constexpr int SettleMs = 1500;

// Polls `condition` until it holds or `limitMs` passes; true when it held.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = WaitLimitMs);

// A picture (or anything read off the screen) counts as steady once this many reads in a row, this far apart,
// gave the same: a repaint or a focus hand-over still under way shows up between two of them.
constexpr int SteadyReads = 5;
constexpr int SteadyPollMs = 100;

// What `read` gives once it has stopped changing; nothing when it still changed after `limitMs`.
template <typename TRead> auto WaitForSteady(TRead read, int limitMs = WaitLimitMs) -> std::optional<decltype(read())>
{
    QElapsedTimer timer;
    timer.start();
    auto last = read();
    for (int same = 1; same < SteadyReads;) {
        if (timer.elapsed() > limitMs)
            return std::nullopt;
        QThread::msleep(SteadyPollMs);
        auto now = read();
        same = now == last ? same + 1 : 1;
        last = std::move(now);
    }
    return last;
}

// The display number Xvfb writes to its -displayfd descriptor `fd` once it accepts connections; empty when
// none came within `limitMs` or the descriptor was closed first.
QByteArray ReadDisplayNumber(int fd, int limitMs = WaitLimitMs);

// In a child process just started: it ends when the test program does, even one killed at a time limit, so
// no server, window manager or program outlives a test.
void EndWithParent();

// A child process started with fork/exec, ended with SIGTERM (then SIGKILL) when the object goes.
class TChildProcess
{
public:
    TChildProcess() = default;
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    ~TChildProcess();

    // `keepFd` stays open in the child (Xvfb's -displayfd); every other descriptor of ours is closed there.
    bool Start(const QList<QByteArray>& argv, const QList<QByteArray>& extraEnvironment, int keepFd = -1);
    void Stop();
    int Pid() const { return FPid; }

private:
    int FPid = -1;
};

struct TScreenRect
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// One Xvfb server with openbox for a whole test program; the tests reach it through TXDesktop::Get().
class TXDesktop
{
public:
    // Starts the server and the window manager once; later calls return the same desktop.
    static TXDesktop& Get();
    // Makes the desktop the running X server at `displayName` with the window manager it has (XWayland under a
    // Wayland compositor); Get() returns it from then on. False when the server cannot be reached.
    static bool Attach(const QByteArray& displayName);
    // Ends both (an attached server is only let go); the test program's environment calls it after the last test.
    static void Shutdown();

    ~TXDesktop();

    QByteArray DisplayName() const { return FDisplayName; }
    Display* X() const { return FDisplay; }

    // --- windows -------------------------------------------------------------------------------------
    // The managed windows of process `pid`, bottom to top as the window manager stacks them.
    QList<Window> WindowsOf(int pid);
    // The managed windows of every process, bottom to top. Under a window manager that lists no clients
    // (XWayland's), the windows of a process found in the window tree, frames looked into.
    QList<Window> Stacking();
    // _NET_WM_NAME, the UTF-8 title (Qt writes accented titles differently into WM_NAME).
    QString Title(Window window);
    int PidOf(Window window);
    // The window the window manager has made active once it also holds the keyboard focus; 0 until then.
    Window ActiveWindow();
    // The window of `pid` titled `title`, waiting for it to be managed; 0 when it never comes.
    Window WaitForWindow(int pid, const QString& title, int limitMs = WaitLimitMs);
    Window FindWindow(int pid, const QString& title);
    bool IsMapped(Window window);
    // The pop-up menu on the screen (an unmanaged window of menu type), 0 when none is open.
    Window OpenMenu();
    // The hint window on the screen (an unmanaged window of tool-tip type), 0 when none is shown.
    Window OpenHint();
    bool IsMinimised(Window window);
    // The window's client area on the screen.
    TScreenRect Geometry(Window window);
    // The whole screen.
    TScreenRect ScreenGeometry();
    // The same with the window manager's frame (title bar and border) around it.
    TScreenRect FrameGeometry(Window window);
    // Whether `upper` is stacked above `lower`.
    bool IsAbove(Window upper, Window lower);

    // --- what the window manager does for a person ---------------------------------------------------
    // The title bar's close button: the window manager asks the client to close (WM_DELETE_WINDOW).
    void CloseByWindowManager(Window window);
    void Activate(Window window);
    void Minimise(Window window);
    // A window of another program, managed, shown and given the focus by the window manager.
    Window ShowOtherWindow();
    // Gives the program that owns `window` a moment (SettleMs) to act on what was sent to it; false when
    // the window went meanwhile. For what must NOT happen: what must happen is waited for with WaitUntil.
    // (Qt does not answer a ping from another client, so there is no round trip to the program to wait on.)
    bool Settle(Window window);

    // --- input through XTest -------------------------------------------------------------------------
    // A key by its keysym name ("Return", "F4", "a"), with modifiers held ("Alt", "Control", "Shift").
    void Key(const char* keysymName, const QList<const char*>& modifiers = {});
    // Presses (`down`) or lets go of one key, as a person holding it a while does.
    void KeyDown(const char* keysymName, bool down);
    // Types ASCII text key by key.
    void Type(const QString& text);
    void MovePointer(int x, int y);
    void Button(int button, bool down);
    void Click(int x, int y);

    // --- drag and drop -------------------------------------------------------------------------------
    // Drags the local file `path` from a window of ours and drops it at the screen point (x, y), as a file
    // manager does (the XDND protocol, offering "text/uri-list"); the pointer moves there too. Empty once
    // the window at the point has taken the drop and said it is done with it, otherwise what went wrong.
    QString DropFile(const QString& path, int x, int y);

    // --- clipboard -----------------------------------------------------------------------------------
    Window ClipboardOwner();
    // The targets the clipboard offers; empty when nobody owns it.
    QList<QByteArray> ClipboardTargets();
    // The clipboard as UTF-8 text.
    QByteArray ClipboardText();
    // The clipboard's data of one target (a MIME type such as "x-kde-passwordManagerHint").
    QByteArray ClipboardData(const char* target);
    // Makes the desktop's own helper window the clipboard's owner, as another program copying would.
    void TakeClipboard();

    // --- pixels --------------------------------------------------------------------------------------
    // The screen's pixels in `rect`, as the person sees them.
    QByteArray Pixels(const TScreenRect& rect);
    // The whole screen as a PPM picture: what a failed test left on it.
    bool SaveScreen(const QString& path);

private:
    TXDesktop() = default;
    bool Start();
    // Opens the connection to the server at FDisplayName and makes our own helper windows.
    bool Connect();
    // Stacking() read from the window tree: top-level windows with a process id, or their children that have one.
    QList<Window> ClientsInTree();
    QList<Window> Children(Window window);
    QByteArray Convert(Atom target);
    Atom Intern(const char* name);
    QByteArray Property(Window window, Atom property, Atom type);
    QList<Window> WindowList(const char* property);
    // A mapped top-level window (managed or not) of one of the `_NET_WM_WINDOW_TYPE`s named, 0 when none is.
    Window MappedOfType(const QList<const char*>& typeNames);
    void SendToRoot(Window window, Atom message, long d0, long d1 = 0, long d2 = 0);
    // The window at (x, y) that takes drops, found from the root down as a drag source looks for it, with
    // the drop protocol version it speaks; 0 when there is none.
    Window DropTargetAt(int x, int y, long& version);
    // An XDND message from our drag source to `target`; the source window is always the first item.
    void SendDragMessage(Window target, const char* type, long d1 = 0, long d2 = 0, long d3 = 0, long d4 = 0);
    // Waits for the XDND message `type` to our drag source and returns its items (empty when it never came),
    // handing the target the dragged `uriList` whenever it asks meanwhile.
    QList<long> WaitForDragMessage(const char* type, const QByteArray& uriList);

    TChildProcess FServer;
    TChildProcess FWindowManager;
    QByteArray FDisplayName;
    QByteArray FHome;
    Display* FDisplay = nullptr;
    bool FListsClients = true; // the window manager publishes _NET_CLIENT_LIST_STACKING
    Window FHelper = 0;        // our own unmapped window: clipboard requests, pings
    Window FDragSource = 0;    // our own unmapped window that drags files
};
