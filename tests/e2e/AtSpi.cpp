// glib's headers first: Qt's keyword macros (signals, slots) would spoil them.
#include <atspi/atspi.h>

#include "AtSpi.h"
#include "XDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {
// How long one call to the program may take (ms), and the first one while the bus starts a service.
constexpr int CallLimitMs = 5000;
constexpr int StartCallLimitMs = 20000;

// A bus of our own: nothing but the accessibility bus launcher is on it, and it starts no service.
const char* const SessionBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Owns the private buses' two processes and the temporary folder that holds their config file and
// runtime folders; Start creates it and ~TAtSpi destroys it.
struct TBuses
{
    // Declared first, so it is destroyed last: QTemporaryDir removes the folder only after the
    // destructor body has stopped both processes.
    QTemporaryDir Folder;
    TChildProcess SessionBus;
    TChildProcess Launcher;
    ~TBuses()
    {
        // The launcher's accessibility bus ends with the session bus.
        Launcher.Stop();
        SessionBus.Stop();
    }
};

// The single TAtSpi, created by Get on first use and dropped by Shutdown.
std::unique_ptr<TAtSpi> TheAtSpi;
// Kept outside TAtSpi; Start sets it and ~TAtSpi resets it.
std::unique_ptr<TBuses> Buses;

// The first line written to `fd`, waiting at most WaitLimitMs for it.
QByteArray ReadLine(int fd)
{
    // Reads one byte at a time so nothing past the newline is taken from the pipe, and polls
    // before each byte so a silent writer ends the wait after WaitLimitMs.
    QByteArray line;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, WaitLimitMs) == 1 && read(fd, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line.append(c);
    }
    // A timeout, end of file or read error before the newline all give an empty line and drop any
    // part already read; Start treats empty as failure.
    return {};
}

// Copies a glib-allocated UTF-8 string into a QString and frees the original, so each atspi string
// getter is wrapped once.
QString Take(gchar* text)
{
    const QString s = QString::fromUtf8(text);
    g_free(text);
    return s;
}

// Lets libatspi take in what the buses sent meanwhile (windows coming and going).
void TakeInEvents()
{
    // Runs non-blocking iterations of the default context until one dispatches nothing, so every
    // queued event is handled but the call never waits.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A null object or a missing state set counts as not having the state; the set is a new reference
// and is released either way.
bool HasState(AtspiAccessible* object, AtspiStateType state)
{
    if (!object)
        return false;
    AtspiStateSet* set = atspi_accessible_get_state_set(object);
    const bool has = set && atspi_state_set_contains(set, state);
    if (set)
        g_object_unref(set);
    return has;
}
} // namespace

// --- TAccessible -------------------------------------------------------------------------------------------

TAccessible::TAccessible(const TAccessible& other) : FObject(other.FObject)
{
    // Each TAccessible holds its own reference to the shared object: copies take one here, and the
    // destructor releases it.
    if (FObject)
        g_object_ref(FObject);
}

TAccessible& TAccessible::operator=(const TAccessible& other)
{
    // The new object is referenced before the old one is released, so self-assignment never drops
    // the last reference.
    if (other.FObject)
        g_object_ref(other.FObject);
    if (FObject)
        g_object_unref(FObject);
    FObject = other.FObject;
    return *this;
}

TAccessible::~TAccessible()
{
    if (FObject)
        g_object_unref(FObject);
}

QString TAccessible::Name() const
{
    return FObject ? Take(atspi_accessible_get_name(FObject, nullptr)) : QString();
}

// Joins with spaces the names of every target of every labelled-by relation, releasing each
// relation and the array after reading; a null object gives an empty string.
QString TAccessible::LabelledBy() const
{
    QStringList names;
    GArray* relations = FObject ? atspi_accessible_get_relation_set(FObject, nullptr) : nullptr;
    for (guint i = 0; relations && i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY) {
            for (gint t = 0; t < atspi_relation_get_n_targets(relation); ++t)
                names.append(TAccessible(atspi_relation_get_target(relation, t)).Name());
        }
        g_object_unref(relation);
    }
    if (relations)
        g_array_free(relations, TRUE);
    return names.join(QLatin1Char(' '));
}

QString TAccessible::SpokenName() const
{
    // Falls back to the labelling objects' names only when the object's own name is empty.
    const QString name = Name();
    return name.isEmpty() ? LabelledBy() : name;
}

QString TAccessible::Description() const
{
    return FObject ? Take(atspi_accessible_get_description(FObject, nullptr)) : QString();
}

QString TAccessible::Role() const
{
    return FObject ? Take(atspi_accessible_get_role_name(FObject, nullptr)) : QString();
}

bool TAccessible::HasText() const
{
    // Only asks whether the text interface exists; the interface is released at once.
    AtspiText* text = FObject ? atspi_accessible_get_text_iface(FObject) : nullptr;
    if (text)
        g_object_unref(text);
    return text != nullptr;
}

QString TAccessible::Text() const
{
    AtspiText* text = FObject ? atspi_accessible_get_text_iface(FObject) : nullptr;
    if (!text)
        return {};
    // Reads from character 0 to the full count, the whole text in one call.
    const gint count = atspi_text_get_character_count(text, nullptr);
    const QString s = Take(atspi_text_get_text(text, 0, count, nullptr));
    g_object_unref(text);
    return s;
}

int TAccessible::Pid() const
{
    // A null object gives 0.
    return FObject ? static_cast<int>(atspi_accessible_get_process_id(FObject, nullptr)) : 0;
}

bool TAccessible::Focusable() const
{
    return HasState(FObject, ATSPI_STATE_FOCUSABLE);
}

bool TAccessible::Focused() const
{
    return HasState(FObject, ATSPI_STATE_FOCUSED);
}

bool TAccessible::Enabled() const
{
    return HasState(FObject, ATSPI_STATE_ENABLED);
}

bool TAccessible::Showing() const
{
    return HasState(FObject, ATSPI_STATE_SHOWING);
}

QList<TAccessible> TAccessible::Children() const
{
    QList<TAccessible> children;
    // A null object has no children, and a child that comes back null is skipped.
    const gint count = FObject ? atspi_accessible_get_child_count(FObject, nullptr) : 0;
    for (gint i = 0; i < count; ++i) {
        TAccessible child(atspi_accessible_get_child_at_index(FObject, i, nullptr));
        if (child)
            children.append(child);
    }
    return children;
}

QList<TAccessible> TAccessible::Tree() const
{
    QList<TAccessible> all;
    if (IsNull())
        return all;
    // Depth first, each object before its descendants; every level is asked of the program again.
    all.append(*this);
    for (const TAccessible& child : Children())
        all.append(child.Tree());
    return all;
}

QList<TAccessible> TAccessible::FindAll(const std::function<bool(const TAccessible&)>& match) const
{
    QList<TAccessible> found;
    for (const TAccessible& a : Tree()) {
        if (match(a))
            found.append(a);
    }
    return found;
}

TAccessible TAccessible::Find(const QString& role, const QString& name) const
{
    const QList<TAccessible> found = FindAll([&](const TAccessible& a) {
        // An empty role or name matches anything.
        return (role.isEmpty() || a.Role() == role) && (name.isEmpty() || a.Name() == name);
    });
    // The first match in Tree order, or a null object when there is none.
    return found.isEmpty() ? TAccessible() : found.first();
}

bool TAccessible::SetText(const QString& text)
{
    AtspiEditableText* editable = FObject ? atspi_accessible_get_editable_text_iface(FObject) : nullptr;
    if (!editable)
        return false;
    // Replaces the whole content and returns libatspi's success flag.
    const bool done = atspi_editable_text_set_text_contents(editable, text.toUtf8().constData(), nullptr);
    g_object_unref(editable);
    return done;
}

bool TAccessible::DoDefaultAction()
{
    AtspiAction* action = FObject ? atspi_accessible_get_action_iface(FObject) : nullptr;
    if (!action)
        return false;
    // Runs action 0, the first one; an object with no actions gives false without any call.
    const bool done = atspi_action_get_n_actions(action, nullptr) > 0 && atspi_action_do_action(action, 0, nullptr);
    g_object_unref(action);
    return done;
}

QString TAccessible::Describe() const
{
    return IsNull() ? QStringLiteral("(nothing)") : Role() + QStringLiteral(" \"") + Name() + QLatin1Char('"');
}

// --- the buses ---------------------------------------------------------------------------------------------

TAtSpi& TAtSpi::Get()
{
    // Created and started on the first call only; a failed start aborts the whole process, since
    // no accessibility test can run without the buses.
    if (!TheAtSpi) {
        TheAtSpi.reset(new TAtSpi);
        if (!TheAtSpi->Start()) {
            std::fprintf(stderr, "the accessibility buses (dbus-daemon, at-spi-bus-launcher) did not start\n");
            std::abort();
        }
    }
    return *TheAtSpi;
}

void TAtSpi::Shutdown()
{
    // Destroying the instance stops the launcher and then the session bus, through ~TAtSpi and
    // ~TBuses.
    TheAtSpi.reset();
}

TAtSpi::~TAtSpi()
{
    Buses.reset();
}

bool TAtSpi::Start()
{
    Buses = std::make_unique<TBuses>();
    const QString folder = Buses->Folder.path();
    QDir(folder).mkpath(QStringLiteral("run"));
    QFile config(folder + QStringLiteral("/session.conf"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // %1 in the config becomes the temporary folder, so the session bus listens on a socket inside
    // it.
    config.write(QString::fromLatin1(SessionBusConfig).arg(folder).toUtf8());
    config.close();

    // The daemon prints its address as one line to this pipe's write end, named by
    // --print-address.
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const bool started = Buses->SessionBus.Start({"dbus-daemon", "--config-file=" + config.fileName().toUtf8(),
                                                  "--nofork", "--print-address=" + QByteArray::number(fds[1])},
                                                 {}, fds[1]);
    // The parent's copy of the write end is closed at once, so the read sees end of file if the
    // daemon exits without printing, instead of waiting out the limit.
    close(fds[1]);
    FSessionBus = started ? ReadLine(fds[0]) : QByteArray();
    close(fds[0]);
    if (FSessionBus.isEmpty())
        return false;

    // The launcher keeps the accessibility bus's socket in its runtime folder, and would name it on the X
    // display it finds: it gets none.
    const QByteArray home = folder.toUtf8();
    // HOME, the XDG folders and the in-memory settings backend keep the launcher's files inside
    // the temporary folder.
    if (!Buses->Launcher.Start({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                               {"DBUS_SESSION_BUS_ADDRESS=" + FSessionBus,
                                "DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/run",
                                "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home, "GSETTINGS_BACKEND=memory"}))
        return false;
    // Asks the launcher for the accessibility bus address until it answers, since it may not yet
    // own org.a11y.Bus on the first tries.
    WaitUntil([&] {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--bus=") + QString::fromUtf8(FSessionBus), QStringLiteral("--print-reply=literal"),
                   QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                   QStringLiteral("org.a11y.Bus.GetAddress")});
        ask.waitForFinished(CallLimitMs);
        // trimmed drops the newline that dbus-send prints after the literal reply; a failed call
        // leaves the address empty, which keeps the wait going.
        FAccessibilityBus = ask.exitCode() == 0 ? ask.readAllStandardOutput().trimmed() : QByteArray();
        return !FAccessibilityBus.isEmpty();
    });
    if (FAccessibilityBus.isEmpty())
        return false;

    // Our side of it: libatspi takes the accessibility bus from the environment before anything else.
    qputenv("AT_SPI_BUS_ADDRESS", FAccessibilityBus);
    qputenv("DBUS_SESSION_BUS_ADDRESS", FSessionBus);
    // Results 0 and 1 both go on; anything larger fails the start.
    if (atspi_init() > 1)
        return false;
    // Ordinary calls are limited to CallLimitMs, and StartCallLimitMs is the allowance for
    // startup.
    atspi_set_timeout(CallLimitMs, StartCallLimitMs);
    return true;
}

TAccessible TAtSpi::Application(int pid, int limitMs)
{
    TAccessible found;
    WaitUntil(
        [&] {
            // Pending events are taken in on each try, so applications that registered meanwhile
            // are listed.
            TakeInEvents();
            // Desktop 0's children are the registered applications; of several with the pid, the
            // last one wins.
            TAccessible desktop(atspi_get_desktop(0));
            for (const TAccessible& application : desktop.Children()) {
                if (application.Pid() == pid)
                    found = application;
            }
            return !found.IsNull();
        },
        limitMs);
    // Every question goes to the program: what it answered before may have changed since.
    if (found)
        atspi_accessible_set_cache_mask(found.Object(), ATSPI_CACHE_NONE);
    return found;
}

QList<TAccessible> TAtSpi::Windows(int pid)
{
    QList<TAccessible> windows;
    // Only showing top-level children are kept; an application not found gives a null object and
    // so no windows.
    for (const TAccessible& window : Application(pid, 0).Children()) {
        if (window.Showing())
            windows.append(window);
    }
    return windows;
}

TAccessible TAtSpi::WaitForWindow(int pid, const QString& title, int limitMs)
{
    TAccessible found;
    WaitUntil(
        [&] {
            // The windows are listed again on every try, so a window that appears later is seen;
            // of several with the title, the last one wins.
            for (const TAccessible& window : Windows(pid)) {
                if (window.Name() == title)
                    found = window;
            }
            return !found.IsNull();
        },
        limitMs);
    return found;
}
