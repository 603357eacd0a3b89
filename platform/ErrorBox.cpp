/*
 * Runs every event delivery through a wrapper that catches any exception, shows its text in a
 * centred message or, without services, in the log, and returns false so the event loop goes on.
 */
#include "platform/ErrorBox.h"

#include "platform/PlatformServices.h"

#include <QDebug>

#include <exception>

namespace {
void ShowError(const QString& text, TPlatformServices* services)
{
    if (services != nullptr)
        services->ShowMessageCentred(text);
    else
        qWarning().noquote() << text;
}
} // namespace

bool DeliverShowingErrors(const std::function<bool()>& deliver, TPlatformServices* services)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()), services);
    } catch (...) {
        ShowError(QStringLiteral("Unknown exception."), services);
    }
    return false;
}

TErrorBoxApplication::TErrorBoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TErrorBoxApplication::notify(QObject* receiver, QEvent* event)
{
    // FServices is read at each event, so services set later take effect from then on.
    return DeliverShowingErrors([&] { return QApplication::notify(receiver, event); }, FServices);
}
