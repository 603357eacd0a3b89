#pragma once

// A Wayland desktop for the end-to-end tests: the weston compositor on its headless back end, in a runtime
// folder of its own, with or without its X server (XWayland). It ends with the object, or with the test
// program.

#include "XDesktop.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TWestonSession
{
public:
    // Starts weston, with XWayland when `withX`; false when it did not come up (Log() says why).
    bool Start(bool withX);
    void Stop() { FWeston.Stop(); }

    // The compositor's socket, as a full path: WAYLAND_DISPLAY for a program of another runtime folder.
    QByteArray WaylandDisplay() const;
    // XWayland's display (":1"); empty without X.
    QByteArray XDisplay() const { return FXDisplay; }
    QString Log() const;

private:
    // Waits for the compositor to name the display its X server listens on; empty when it never does.
    QByteArray WaitForXDisplay();

    QTemporaryDir FRuntime; // private (0700), as a session's runtime folder is
    TChildProcess FWeston;
    QByteArray FXDisplay;
};
