#pragma once

#include <QApplication>

#include <functional>

class TPlatformServices;

// Delivers one event; an exception escaping it ends that handler and is shown in a message box with
// its text, and the program goes on. Returns what the delivery returned, or false after an exception.
bool DeliverShowingErrors(const std::function<bool()>& deliver, TPlatformServices* services);

// The application object of the program: every event goes through DeliverShowingErrors.
class TErrorBoxApplication : public QApplication
{
public:
    TErrorBoxApplication(int& argc, char** argv);

    // Where the error box is shown; without services an error is only written to the log.
    void SetServices(TPlatformServices* services) { FServices = services; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TPlatformServices* FServices = nullptr;
};
