/*
 * Drives an X display for the end-to-end tests: it starts Xvfb and openbox, or attaches to a
 * display another server runs, reads windows, focus, stacking and properties through Xlib, and
 * fakes keys, pointer and drags through the XTest extension. One TXDesktop lives in TheDesktop;
 * Get starts it at first use, Attach replaces it with a connection to an existing display, and
 * Shutdown ends it together with openbox's home. Every wait is a poll through WaitUntil, including
 * the drag and clipboard replies that the two helper windows pick up. Child processes are forked
 * with a parent-death kill so they end with the test program.
 */
#include "XDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// Pause between two checks in WaitUntil, so a condition is looked at about fifty times a second.
constexpr int PollMs = 20;
// The newest drop protocol version we speak.
constexpr long XdndVersion = 5;

// Shared by Get, Attach and Shutdown; replacing it runs the old desktop's destructor, which closes
// its connection and stops whatever server and window manager it started.
std::unique_ptr<TXDesktop> TheDesktop;
// Kept apart from the desktop object so that Shutdown can remove it only after the desktop, and
// with it openbox writing into it, is gone.
std::unique_ptr<QTemporaryDir> DesktopHome;

// Installed for the whole connection by Connect, so a failing request returns its failure value
// instead of running Xlib's default handler, which ends the process.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0; // a window may go away between listing it and asking about it
}
} // namespace

// Asks the kernel to kill the calling process when its parent thread ends; it runs in the forked
// child before exec, and the setting stays in force for the executed program.
void EndWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Returns the line Xvfb writes to its -displayfd descriptor without the newline; for the bytes
// '1', '\n' the result is "1". Empty when the limit passes, the pipe closes or a read fails before
// a newline arrives.
QByteArray ReadDisplayNumber(int fd, int limitMs)
{
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    // A read waits only once poll has said a byte is there: a server that hangs before writing cannot hold
    // the test past the limit.
    for (qint64 left = limitMs; left > 0; left = limitMs - timer.elapsed()) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        // An interrupted poll is tried again with the time still left, which the loop header
        // recomputes from the timer.
        if (polled < 0 && errno == EINTR)
            continue;
        // Zero means the limit passed with nothing to read.
        if (polled <= 0)
            break;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            break; // closed (the server ended) or failed
        if (c == '\n')
            return number;
        number.append(c);
    }
    return {};
}

// Checks first and then at PollMs steps, so a condition that already holds returns at once and a
// limit of 0 still gets a check. With limitMs 100 the checks fall near 0, 20, 40 ms and so on, and
// the last one may come up to one step past the limit.
bool WaitUntil(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (condition())
            return true;
        if (timer.elapsed() > limitMs)
            return false;
        QThread::msleep(PollMs);
    }
}

// --- TChildProcess -----------------------------------------------------------------------------------------

TChildProcess::~TChildProcess()
{
    Stop();
}

// Argv is searched on PATH and the extra variables are added to the child's copy of the
// environment. False comes only from a failed fork; a program that cannot be run shows up as a
// child that ends with status 127.
bool TChildProcess::Start(const QList<QByteArray>& argv, const QList<QByteArray>& extraEnvironment, int keepFd)
{
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const QByteArray& e : extraEnvironment)
        env.push_back(const_cast<char*>(e.constData()));

    FPid = fork();
    if (FPid < 0)
        return false;
    if (FPid == 0) {
        EndWithParent();
        for (char* e : env)
            putenv(e);
        // Standard input comes from /dev/null, so no child reads the test's terminal; output and
        // error stay shared with the test program.
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        // Inherited descriptors from 3 to 1023 are closed except keepFd, which Xvfb needs for
        // -displayfd; the read end of that pipe and other descriptors of the test do not reach the
        // child.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd)
                close(fd);
        }
        execvp(args[0], args.data());
        // _exit and not exit: the child must not run the test program's atexit handlers or flush
        // the stdio buffers it copied with the fork.
        _exit(127);
    }
    return true;
}

// SIGTERM first, then up to five seconds for the child to be reaped, and SIGKILL with a blocking
// reap after that. A waitpid error also ends the wait. FPid -1 afterwards makes a second call,
// such as the destructor's after an explicit Stop, do nothing.
void TChildProcess::Stop()
{
    if (FPid <= 0)
        return;
    kill(FPid, SIGTERM);
    int status = 0;
    if (!WaitUntil([&] { return waitpid(FPid, &status, WNOHANG) != 0; }, 5000)) {
        kill(FPid, SIGKILL);
        waitpid(FPid, &status, 0);
    }
    FPid = -1;
}

// --- the desktop -------------------------------------------------------------------------------------------

TXDesktop& TXDesktop::Get()
{
    // Started lazily; a desktop that does not come up aborts the test program rather than handing
    // out an object without a display.
    if (!TheDesktop) {
        TheDesktop.reset(new TXDesktop);
        if (!TheDesktop->Start()) {
            std::fprintf(stderr, "the X desktop (Xvfb and openbox) did not start\n");
            std::abort();
        }
    }
    return *TheDesktop;
}

// Connects to a display some other server runs, such as XWayland, and starts neither server nor
// window manager. FListsClients false makes Stacking walk the window tree instead of reading
// _NET_CLIENT_LIST_STACKING. On failure no desktop is left, and a later Get starts Xvfb afresh.
bool TXDesktop::Attach(const QByteArray& displayName)
{
    TheDesktop.reset(new TXDesktop);
    TheDesktop->FDisplayName = displayName;
    TheDesktop->FListsClients = false;
    if (!TheDesktop->Connect()) {
        TheDesktop.reset();
        return false;
    }
    return true;
}

// The desktop goes before its home folder, so openbox has been stopped before the folder is
// removed.
void TXDesktop::Shutdown()
{
    TheDesktop.reset();
    DesktopHome.reset();
}

// Order: window manager, then this connection, then the X server both of them use.
TXDesktop::~TXDesktop()
{
    FWindowManager.Stop();
    if (FDisplay)
        XCloseDisplay(FDisplay);
    FServer.Stop();
}

// Xvfb writes the display number it picked into the pipe's write end, which it inherits as keepFd.
// The test's own copy of that end is closed right after the fork so that, if the server ends, the
// read sees end of file instead of waiting out the limit.
bool TXDesktop::Start()
{
    DesktopHome = std::make_unique<QTemporaryDir>();
    FHome = DesktopHome->path().toUtf8();
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // A free display number of the server's own choice; no listening on TCP.
    const bool started = FServer.Start({"Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                       {}, fds[1]);
    close(fds[1]);
    const QByteArray number = started ? ReadDisplayNumber(fds[0]) : QByteArray();
    close(fds[0]);
    if (number.isEmpty())
        return false;
    // For the line "1" the name becomes ":1".
    FDisplayName = ":" + number;
    // The window manager keeps its own files in a throw-away home.
    FWindowManager.Start({"openbox", "--sm-disable"},
                         {"DISPLAY=" + FDisplayName, "HOME=" + FHome, "XDG_CONFIG_HOME=" + FHome + "/config",
                          "XDG_CACHE_HOME=" + FHome + "/cache", "XDG_DATA_HOME=" + FHome + "/data"});
    // Openbox's start is not checked on its own: Connect waits for the window manager's
    // announcement and fails when none comes.
    return Connect();
}

// Opens the display and waits until a window manager has set _NET_SUPPORTING_WM_CHECK on the root
// window. Then it creates two unmapped 1x1 windows: FHelper receives clipboard conversions and
// owns the clipboard for TakeClipboard, and FDragSource is the source whose replies DropFile
// reads.
bool TXDesktop::Connect()
{
    FDisplay = XOpenDisplay(FDisplayName.constData());
    if (!FDisplay)
        return false;
    // Set before any request that may name a window that has meanwhile gone.
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(FDisplay);
    const bool managed =
        WaitUntil([&] { return !Property(root, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).isEmpty(); });
    if (!managed)
        return false;
    FHelper = XCreateSimpleWindow(FDisplay, root, 0, 0, 1, 1, 0, 0, 0);
    FDragSource = XCreateSimpleWindow(FDisplay, root, 0, 0, 1, 1, 0, 0, 0);
    // Pings come back to the root window.
    XSelectInput(FDisplay, root, SubstructureNotifyMask);
    // The helper windows and the event selection exist on the server before anything uses them.
    XSync(FDisplay, False);
    return true;
}

Atom TXDesktop::Intern(const char* name)
{
    return XInternAtom(FDisplay, name, False);
}

// Reads up to 1<<20 32-bit units without deleting the property and returns its raw bytes, which
// callers split into longs. A missing property, one of another type or a failed read yields an
// empty result.
QByteArray TXDesktop::Property(Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, window, property, 0, 1 << 20, False, type, &actualType, &format, &count, &after,
                           &data) != Success ||
        !data)
        return {};
    // Xlib hands 32-bit items back as longs.
    const int itemSize = format == 32 ? static_cast<int>(sizeof(long)) : format / 8;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(count) * itemSize);
    XFree(data);
    return bytes;
}

// XSync first, so the root property is read after requests this connection has already sent, such
// as an activation or a close message. Each long of the property is one window; a trailing partial
// long is dropped.
QList<Window> TXDesktop::WindowList(const char* property)
{
    XSync(FDisplay, False);
    const QByteArray bytes = Property(DefaultRootWindow(FDisplay), Intern(property), XA_WINDOW);
    QList<Window> windows;
    for (qsizetype i = 0; i + static_cast<qsizetype>(sizeof(long)) <= bytes.size(); i += sizeof(long)) {
        long w = 0;
        std::memcpy(&w, bytes.constData() + i, sizeof(long));
        windows.append(static_cast<Window>(w));
    }
    return windows;
}

// Client windows bottom to top, the order IsAbove compares: from the window manager's stacking
// list, or from the tree order when attached to a display through Attach.
QList<Window> TXDesktop::Stacking()
{
    return FListsClients ? WindowList("_NET_CLIENT_LIST_STACKING") : ClientsInTree();
}

QList<Window> TXDesktop::Children(Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, window, &root, &parent, &children, &count))
        return {};
    const QList<Window> list(children, children + count); // bottom to top
    if (children)
        XFree(children);
    return list;
}

// Takes each top-level window that carries a _NET_WM_PID and otherwise looks one level down, where
// a reparenting window manager puts the client inside its frame. Deeper windows and windows
// without a pid are skipped, and the list keeps the root's stacking order.
QList<Window> TXDesktop::ClientsInTree()
{
    XSync(FDisplay, False);
    QList<Window> clients;
    for (Window top : Children(DefaultRootWindow(FDisplay))) {
        if (PidOf(top) != 0) {
            clients.append(top);
            continue;
        }
        for (Window inner : Children(top)) { // a window manager's frame
            if (PidOf(inner) != 0)
                clients.append(inner);
        }
    }
    return clients;
}

// Keeps Stacking's order, so the last window of a process is its topmost.
QList<Window> TXDesktop::WindowsOf(int pid)
{
    QList<Window> mine;
    for (Window w : Stacking()) {
        if (PidOf(w) == pid)
            mine.append(w);
    }
    return mine;
}

QString TXDesktop::Title(Window window)
{
    return QString::fromUtf8(Property(window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING")));
}

// 0 when the window has no _NET_WM_PID, which ClientsInTree uses to tell client windows from
// frames.
int TXDesktop::PidOf(Window window)
{
    const QByteArray bytes = Property(window, Intern("_NET_WM_PID"), XA_CARDINAL);
    long pid = 0;
    if (bytes.size() >= static_cast<qsizetype>(sizeof(long)))
        std::memcpy(&pid, bytes.constData(), sizeof(long));
    return static_cast<int>(pid);
}

Window TXDesktop::ActiveWindow()
{
    const QList<Window> active = WindowList("_NET_ACTIVE_WINDOW");
    if (active.isEmpty() || active.first() == 0)
        return 0;
    // The window manager names the window it activates before the client takes the keyboard focus (Qt does
    // that itself when asked to); keys typed in between go elsewhere. Active means both.
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(FDisplay, &focus, &revertTo);
    const Window rootWindow = DefaultRootWindow(FDisplay);
    // Climbs from the focus window through its parents, since the focus may sit on a child of the
    // active top-level window; for a focused child whose parent is active, the parent is returned.
    // No focus, PointerRoot or the root ends the climb with 0.
    while (focus != 0 && focus != PointerRoot && focus != rootWindow && focus != active.first()) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window that went away during the climb means no active window.
        if (!XQueryTree(FDisplay, focus, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        focus = parent;
    }
    return focus == active.first() ? focus : 0;
}

// Only a viewable window counts, so a hidden dialog with the same title is not found; among
// several matches the lowest in stacking order wins.
Window TXDesktop::FindWindow(int pid, const QString& title)
{
    for (Window w : WindowsOf(pid)) {
        if (Title(w) == title && IsMapped(w))
            return w;
    }
    return 0;
}

// 0 when no such window came up within the limit.
Window TXDesktop::WaitForWindow(int pid, const QString& title, int limitMs)
{
    Window found = 0;
    WaitUntil([&] { return (found = FindWindow(pid, title)) != 0; }, limitMs);
    return found;
}

// Viewable needs the window and all its ancestors mapped, so a client inside an unmapped frame is
// not mapped here.
bool TXDesktop::IsMapped(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(FDisplay, window, &attributes) && attributes.map_state == IsViewable;
}

Window TXDesktop::OpenMenu()
{
    return MappedOfType({"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU"});
}

Window TXDesktop::OpenHint()
{
    return MappedOfType({"_NET_WM_WINDOW_TYPE_TOOLTIP"});
}

// Searches only the root's direct children, so a window inside a frame is not found. Returns the
// lowest viewable one with any of the given _NET_WM_WINDOW_TYPE values, or 0 when there is none.
Window TXDesktop::MappedOfType(const QList<const char*>& typeNames)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count))
        return 0;
    QList<Atom> wanted;
    for (const char* name : typeNames)
        wanted.append(Intern(name));
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (!IsMapped(children[i]))
            continue;
        const QByteArray types = Property(children[i], Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM);
        for (qsizetype k = 0; k + static_cast<qsizetype>(sizeof(long)) <= types.size(); k += sizeof(long)) {
            long a = 0;
            std::memcpy(&a, types.constData() + k, sizeof(long));
            if (wanted.contains(static_cast<Atom>(a)))
                found = children[i];
        }
    }
    XFree(children);
    return found;
}

// True as soon as _NET_WM_STATE lists _NET_WM_STATE_HIDDEN; a window without the property never
// counts as minimised.
bool TXDesktop::IsMinimised(Window window)
{
    const QByteArray states = Property(window, Intern("_NET_WM_STATE"), XA_ATOM);
    const Atom hidden = Intern("_NET_WM_STATE_HIDDEN");
    for (qsizetype i = 0; i + static_cast<qsizetype>(sizeof(long)) <= states.size(); i += sizeof(long)) {
        long a = 0;
        std::memcpy(&a, states.constData() + i, sizeof(long));
        if (static_cast<Atom>(a) == hidden)
            return true;
    }
    return false;
}

// The window's own size, without a frame, with its origin translated to root coordinates; an empty
// rectangle for a window that is gone.
TScreenRect TXDesktop::Geometry(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(FDisplay, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

TScreenRect TXDesktop::ScreenGeometry()
{
    return Geometry(DefaultRootWindow(FDisplay));
}

// Grows the client rectangle by _NET_FRAME_EXTENTS. A client at (100, 80) of 300x200 with extents
// 1, 1, 22, 1 gives (99, 58) of 302x223; without the property the client rectangle comes back
// unchanged.
TScreenRect TXDesktop::FrameGeometry(Window window)
{
    const TScreenRect client = Geometry(window);
    const QByteArray bytes = Property(window, Intern("_NET_FRAME_EXTENTS"), XA_CARDINAL);
    long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
    if (bytes.size() >= static_cast<qsizetype>(sizeof(extents)))
        std::memcpy(extents, bytes.constData(), sizeof(extents));
    const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
    return {client.X - left, client.Y - top, client.Width + left + right, client.Height + top + bottom};
}

// False when either window is missing from Stacking().
bool TXDesktop::IsAbove(Window upper, Window lower)
{
    const QList<Window> order = Stacking();
    const qsizetype u = order.indexOf(upper);
    const qsizetype l = order.indexOf(lower);
    return u >= 0 && l >= 0 && u > l;
}

// An EWMH request about `window`, sent to the root with the redirect and notify masks, which is
// where the window manager receives requests it carries out for clients.
void TXDesktop::SendToRoot(Window window, Atom message, long d0, long d1, long d2)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = d0;
    event.xclient.data.l[1] = d1;
    event.xclient.data.l[2] = d2;
    XSendEvent(FDisplay, DefaultRootWindow(FDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(FDisplay, False);
}

void TXDesktop::CloseByWindowManager(Window window)
{
    SendToRoot(window, Intern("_NET_CLOSE_WINDOW"), CurrentTime, 2); // 2: a person's action
}

void TXDesktop::Activate(Window window)
{
    // Data: source indication 2 (a pager), then the time of the request.
    SendToRoot(window, Intern("_NET_ACTIVE_WINDOW"), 2, CurrentTime, 0);
}

void TXDesktop::Minimise(Window window)
{
    // XIconifyWindow only asks the window manager, which does the unmapping; callers watch for the
    // result with IsMinimised and IsMapped.
    XIconifyWindow(FDisplay, window, DefaultScreen(FDisplay));
    XSync(FDisplay, False);
}

// A plain 300x200 window at (600, 500) named "other program", activated once it is listed; it is
// returned even when either wait runs out. It carries no _NET_WM_PID, so WindowsOf never includes
// it.
Window TXDesktop::ShowOtherWindow()
{
    const Window other = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 600, 500, 300, 200, 0, 0,
                                             WhitePixel(FDisplay, DefaultScreen(FDisplay)));
    XStoreName(FDisplay, other, "other program");
    XMapWindow(FDisplay, other);
    XSync(FDisplay, False);
    WaitUntil([&] { return Stacking().contains(other); });
    Activate(other);
    WaitUntil([&] { return ActiveWindow() == other; });
    return other;
}

// Waits SettleMs for the window to go away and is true when it stayed; a window already gone gives
// false at once. The wait lets pending input, such as keys just typed, act before the caller
// looks.
bool TXDesktop::Settle(Window window)
{
    XSync(FDisplay, False);
    const auto gone = [&] {
        XWindowAttributes attributes;
        return !XGetWindowAttributes(FDisplay, window, &attributes);
    };
    return !WaitUntil(gone, SettleMs);
}

// --- input -------------------------------------------------------------------------------------------------

void TXDesktop::Key(const char* keysymName, const QList<const char*>& modifiers)
{
    // Modifiers are pressed by their left keys, then the key, and released in reverse order:
    // Key("o", {"Alt"}) sends Alt_L down, o down, o up, Alt_L up.
    auto code = [&](const char* name) { return XKeysymToKeycode(FDisplay, XStringToKeysym(name)); };
    QList<KeyCode> held;
    for (const char* m : modifiers) {
        const QByteArray name = QByteArray(m) + "_L";
        held.append(code(name.constData()));
    }
    for (KeyCode k : held)
        XTestFakeKeyEvent(FDisplay, k, True, CurrentTime);
    const KeyCode key = code(keysymName);
    XTestFakeKeyEvent(FDisplay, key, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, key, False, CurrentTime);
    for (qsizetype i = held.size() - 1; i >= 0; --i)
        XTestFakeKeyEvent(FDisplay, held[i], False, CurrentTime);
    XSync(FDisplay, False);
}

void TXDesktop::KeyDown(const char* keysymName, bool down)
{
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, XStringToKeysym(keysymName)), down, CurrentTime);
    XSync(FDisplay, False);
}

// One key press per character, with Shift_L held around it when needed: for 'K' on a US layout the
// key of 'k' is pressed with Shift.
void TXDesktop::Type(const QString& text)
{
    for (QChar c : text) {
        const KeySym sym = c.unicode(); // ASCII keysyms are the characters themselves
        const KeyCode key = XKeysymToKeycode(FDisplay, sym);
        // Shifted when the character is the key's second symbol.
        const bool shifted = XkbKeycodeToKeysym(FDisplay, key, 0, 0) != sym;
        const KeyCode shift = XKeysymToKeycode(FDisplay, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(FDisplay, shift, True, CurrentTime);
        XTestFakeKeyEvent(FDisplay, key, True, CurrentTime);
        XTestFakeKeyEvent(FDisplay, key, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(FDisplay, shift, False, CurrentTime);
    }
    XSync(FDisplay, False);
}

void TXDesktop::MovePointer(int x, int y)
{
    XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), x, y, CurrentTime);
    XSync(FDisplay, False);
}

void TXDesktop::Button(int button, bool down)
{
    XTestFakeButtonEvent(FDisplay, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(FDisplay, False);
}

// The pointer moves first, so button 1 is pressed and released over whatever lies at (x, y) in
// root coordinates.
void TXDesktop::Click(int x, int y)
{
    MovePointer(x, y);
    Button(1, true);
    Button(1, false);
}

// --- drag and drop -----------------------------------------------------------------------------------------

QString TXDesktop::DropFile(const QString& path, int x, int y)
{
    const QByteArray uriList = QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    MovePointer(x, y);
    long version = 0;
    const Window target = DropTargetAt(x, y, version);
    if (!target)
        return QStringLiteral("no window at the point takes drops");
    // The lower of the target's version and ours: a target announcing 5 or more is spoken to in 5.
    version = std::min(version, XdndVersion);
    const Atom selection = Intern("XdndSelection");
    XEvent stale; // what an earlier drop that failed half-way may have left
    while (XCheckTypedWindowEvent(FDisplay, FDragSource, ClientMessage, &stale)) {
    }
    // FDragSource owns XdndSelection for the whole exchange; the target reads the dropped data
    // from it, and WaitForDragMessage answers those reads while it waits.
    XSetSelectionOwner(FDisplay, selection, FDragSource, CurrentTime);
    // One type, so it fits in the message and no XdndTypeList is needed.
    SendDragMessage(target, "XdndEnter", version << 24, static_cast<long>(Intern("text/uri-list")));
    // Root coordinates go as x in the high 16 bits and y in the low: (195, 342) becomes 195 *
    // 65536 + 342 = 12779862.
    SendDragMessage(target, "XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
    QString failure;
    const QList<long> status = WaitForDragMessage("XdndStatus", uriList);
    // Bit 0 of the second item says whether the target accepts the drop; a refusal or no answer
    // ends the drag with XdndLeave, and nothing is dropped.
    if (status.isEmpty() || (status[1] & 1) == 0) {
        failure = status.isEmpty() ? QStringLiteral("no XdndStatus") : QStringLiteral("the target refused the drop");
        SendDragMessage(target, "XdndLeave");
    } else {
        SendDragMessage(target, "XdndDrop", 0, CurrentTime);
        // Before version 5 XdndFinished carries no acceptance flag, so only its arrival counts;
        // from 5 on, bit 0 of its second item must be set too.
        const QList<long> finished = WaitForDragMessage("XdndFinished", uriList);
        if (finished.isEmpty())
            failure = QStringLiteral("no XdndFinished");
        else if (version >= 5 && (finished[1] & 1) == 0)
            failure = QStringLiteral("the target finished without taking the drop");
    }
    // The selection is released whatever the outcome.
    XSetSelectionOwner(FDisplay, selection, None, CurrentTime);
    XSync(FDisplay, False);
    return failure;
}

// Starts at the root and goes down through the child under the point at each level until a window
// carries XdndAware. The first item of that property is the version the window speaks, written
// into `version`. 0 when the walk leaves the tree without finding such a window.
Window TXDesktop::DropTargetAt(int x, int y, long& version)
{
    const Window root = DefaultRootWindow(FDisplay);
    Window window = root;
    while (window != 0) {
        const QByteArray aware = Property(window, Intern("XdndAware"), XA_ATOM);
        if (aware.size() >= static_cast<qsizetype>(sizeof(long))) {
            std::memcpy(&version, aware.constData(), sizeof(long));
            return window;
        }
        int insideX = 0, insideY = 0;
        Window child = 0;
        XTranslateCoordinates(FDisplay, root, window, x, y, &insideX, &insideY, &child);
        window = child;
    }
    return 0;
}

// Each drag message names FDragSource in its first item, which is where the target sends its
// replies. With an empty event mask the event goes to the client that created the target window.
void TXDesktop::SendDragMessage(Window target, const char* type, long d1, long d2, long d3, long d4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = Intern(type);
    event.xclient.format = 32;
    const long items[5] = {static_cast<long>(FDragSource), d1, d2, d3, d4};
    std::copy(std::begin(items), std::end(items), event.xclient.data.l);
    XSendEvent(FDisplay, target, False, NoEventMask, &event);
    XSync(FDisplay, False);
}

namespace {
// Hands the dragged text to a target that asks for it as "text/uri-list"; any other type is refused.
void AnswerDragDataRequest(Display* display, const XSelectionRequestEvent& request, Atom uriListType,
                           const QByteArray& uriList)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // A reply with no property tells the requestor the conversion was refused.
    reply.xselection.property = None;
    if (request.target == uriListType && request.property != None) {
        XChangeProperty(display, request.requestor, request.property, uriListType, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.constData()), static_cast<int>(uriList.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XSync(display, False);
}
} // namespace

// Answers the target's requests for the dragged data while it waits, since a target that reads the
// data before replying would otherwise wait for it. Client messages of other types are read and
// dropped. Returns the five data items of the first matching message, or an empty list when none
// comes within WaitUntil's default limit.
QList<long> TXDesktop::WaitForDragMessage(const char* type, const QByteArray& uriList)
{
    const Atom wanted = Intern(type);
    const Atom uriListType = Intern("text/uri-list");
    QList<long> items;
    WaitUntil([&] {
        XEvent event;
        while (XCheckTypedWindowEvent(FDisplay, FDragSource, SelectionRequest, &event))
            AnswerDragDataRequest(FDisplay, event.xselectionrequest, uriListType, uriList);
        // Reading stops at the first match, so any later messages stay queued; DropFile clears
        // them before the next drop.
        while (items.isEmpty() && XCheckTypedWindowEvent(FDisplay, FDragSource, ClientMessage, &event)) {
            if (event.xclient.message_type == wanted)
                items = QList<long>(std::begin(event.xclient.data.l), std::end(event.xclient.data.l));
        }
        return !items.isEmpty();
    });
    return items;
}

// --- clipboard ---------------------------------------------------------------------------------------------

Window TXDesktop::ClipboardOwner()
{
    return XGetSelectionOwner(FDisplay, Intern("CLIPBOARD"));
}

// Asks the clipboard's owner to convert to `target` into a property of FHelper and waits for the
// SelectionNotify on FHelper. The property is read and then deleted, so a later conversion cannot
// return old bytes. Empty when nobody owns the clipboard, the owner refuses or no notification
// comes in time.
QByteArray TXDesktop::Convert(Atom target)
{
    const Atom clipboard = Intern("CLIPBOARD");
    const Atom into = Intern("TITOKVAR_E2E_CLIP");
    if (XGetSelectionOwner(FDisplay, clipboard) == None)
        return {};
    XConvertSelection(FDisplay, clipboard, target, into, FHelper, CurrentTime);
    XSync(FDisplay, False);
    bool converted = false;
    WaitUntil([&] {
        XEvent event;
        if (!XCheckTypedWindowEvent(FDisplay, FHelper, SelectionNotify, &event))
            return false;
        converted = event.xselection.property != None;
        return true;
    });
    if (!converted)
        return {};
    QByteArray bytes = Property(FHelper, into, AnyPropertyType);
    XDeleteProperty(FDisplay, FHelper, into);
    return bytes;
}

// TARGETS comes back as a list of atoms, and each is turned into its name, such as UTF8_STRING.
QList<QByteArray> TXDesktop::ClipboardTargets()
{
    const QByteArray bytes = Convert(Intern("TARGETS"));
    QList<QByteArray> names;
    for (qsizetype i = 0; i + static_cast<qsizetype>(sizeof(long)) <= bytes.size(); i += sizeof(long)) {
        long a = 0;
        std::memcpy(&a, bytes.constData() + i, sizeof(long));
        char* name = XGetAtomName(FDisplay, static_cast<Atom>(a));
        if (name) {
            names.append(QByteArray(name));
            XFree(name);
        }
    }
    return names;
}

QByteArray TXDesktop::ClipboardText()
{
    return Convert(Intern("UTF8_STRING"));
}

QByteArray TXDesktop::ClipboardData(const char* target)
{
    return Convert(Intern(target));
}

// FHelper becomes the owner and answers no conversion requests itself, so the program that held
// the clipboard loses it.
void TXDesktop::TakeClipboard()
{
    XSetSelectionOwner(FDisplay, Intern("CLIPBOARD"), FHelper, CurrentTime);
    XSync(FDisplay, False);
}

// --- pixels ------------------------------------------------------------------------------------------------

QByteArray TXDesktop::Pixels(const TScreenRect& rect)
{
    XImage* image = XGetImage(FDisplay, DefaultRootWindow(FDisplay), rect.X, rect.Y, static_cast<unsigned>(rect.Width),
                              static_cast<unsigned>(rect.Height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QByteArray bytes;
    for (int y = 0; y < rect.Height; ++y) {
        for (int x = 0; x < rect.Width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            bytes.append(reinterpret_cast<const char*>(&pixel), 3);
        }
    }
    XDestroyImage(image);
    return bytes;
}

// A binary PPM (P6) of the whole screen: a text header with width, height and the maximum 255,
// then red, green and blue per pixel. For the 1280x1024 Xvfb screen the pixel part is 3932160
// bytes, and the result is true only when all of it was written.
bool TXDesktop::SaveScreen(const QString& path)
{
    const int width = DisplayWidth(FDisplay, DefaultScreen(FDisplay));
    const int height = DisplayHeight(FDisplay, DefaultScreen(FDisplay));
    QByteArray pixels = Pixels({0, 0, width, height});
    for (qsizetype i = 0; i + 2 < pixels.size(); i += 3)
        std::swap(pixels[i], pixels[i + 2]); // the server's order is blue, green, red
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n255\n");
    return file.write(pixels) == pixels.size();
}
