#pragma once

// What the window benchmarks share: a throw-away home, a desktop that answers no dialog, the whole
// program with its main window shown, and opening a database file as a user does.
#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "platform/PlatformServices.h"

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at `home`, selects the offscreen platform (unless `offscreen` is false:
// then QT_QPA_PLATFORM and DISPLAY stay as they are) and keeps the offscreen platform's sizing warnings out
// of the output. Call before the QApplication is made.
void UseBenchEnvironment(const QTemporaryDir& home, bool offscreen = true);

// A desktop that answers no dialog; a message box means something went wrong.
class TBenchServices : public TPlatformServices
{
public:
    void ShowMessage(const QString& text, const QPoint&) override { LastMessage = text; }
    void ShowMessageCentred(const QString& text) override { LastMessage = text; }
    QString GetOpenFileName(const TFileDialogOptions&) override { return {}; }
    QString GetSaveFileName(const TFileDialogOptions&) override { return {}; }
    void OpenUrl(const QString&) override {}
    // The measured paths never replace a file another program changed; a question would be a fault.
    bool AskQuestion(const QString& text, const QString&, const QString&, const QPoint&) override
    {
        LastMessage = text;
        return false;
    }

    QString LastMessage;
};

// The whole program (every window), its main window shown.
class TBenchProgram
{
public:
    TBenchProgram() : Form(*FWindows.Form1) { Form.show(); }

    TApplicationWindows& Windows() { return FWindows; }

    // Opens `path` as a user does, typing BenchPassword into the prompt, until the first entry is
    // shown. True when the database is open with `count` entries.
    bool OpenFile(const QString& path, int count);

private:
    TBenchServices FServices;
    TApplicationWindows FWindows{FServices};

public:
    TForm1& Form;
};
