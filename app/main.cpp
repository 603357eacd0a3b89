#include "app/AppInfo.h"
#include "app/ApplicationWindows.h"
#include "app/CommandLine.h"
#include "app/QtTranslation.h"
#include "app/Unit1.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "platform/Hardening.h"
#include "platform/PasswordStyle.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstance.h"

#include <QIcon>

#include <cstdio>
#include <iostream>

namespace {
// Test-only: with TITOKVAR_INSTANCE_REPORT set, the program prints "listening" once it answers later
// starts, and "raised" when one asked it to come forward, then ends.
void ReportInstanceForTests(TSingleInstance& instance, TForm1& form1)
{
    if (qEnvironmentVariableIsEmpty("TITOKVAR_INSTANCE_REPORT"))
        return;
    std::puts("listening");
    std::fflush(stdout);
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, &form1, [&form1] {
        std::puts("raised");
        std::fflush(stdout);
        form1.close();
    });
}
} // namespace

int main(int argc, char* argv[])
{
    DisableCoreDumps();
    if (const std::optional<int> answered = AnswerTerminalOptions(argc, argv, std::cout))
        return *answered; // --help or --version: answered before a display or a running copy is touched
    TErrorBoxApplication app(argc, argv);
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
    const bool listening = instance.Listen();

    TApplicationWindows windows(services, QCoreApplication::arguments().mid(1));
    TForm1& form1 = *windows.Form1;
    // Brought forward only: a minimised window stays minimised.
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, &form1, [&form1] {
        form1.raise();
        form1.activateWindow();
    });
    if (listening)
        ReportInstanceForTests(instance, form1);
    form1.show();
    return app.exec();
}
