#include "app/AppInfo.h"
#include "app/ApplicationWindows.h"
#include "app/CommandLine.h"
#include "app/QtTranslation.h"
#include "app/SessionPlatform.h"
#include "app/Unit1.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "platform/Hardening.h"
#include "platform/PasswordStyle.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstance.h"

#include <QIcon>

#include <iostream>

int main(int argc, char* argv[])
{
    DisableCoreDumps();
    if (const std::optional<int> answered = AnswerTerminalOptions(argc, argv, std::cout))
        return *answered; // --help or --version: answered before a display or a running copy is touched
    // Users name a database here, not a Qt option: it stays as written, "-reverse" too (see ProgramArguments).
    const QStringList arguments = ProgramArguments(argc, argv);
    TQtCommandLine qtCommandLine(argv[0]);
    TErrorBoxApplication app(qtCommandLine.Count(), qtCommandLine.Values());
    TSingleInstance instance;
    if (instance.AskRunningToRaise())
        return 0; // the running program comes forward; this start ends, whatever its arguments

    QCoreApplication::setApplicationName(AppInfo::Title());
    InstallQtTranslation();
    // Every window shows the program's icon; the desktop entry's name ties the windows to it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/program_icon.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("titokvar"));
    InstallFontSubstitutes();
    QApplication::setStyle(new TPasswordStyle);
    TDesktopServices services;
    app.SetServices(&services);
    instance.Listen(); // without its socket the program runs unguarded

    TApplicationWindows windows(services, arguments);
    TForm1& form1 = *windows.Form1;
    services.SetMainWindow(&form1);
    // Brought forward only: a minimised window stays minimised.
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, &form1, [&form1] {
        form1.raise();
        form1.activateWindow();
    });
    form1.show();
    return app.exec();
}
