#pragma once

#include <QStringList>

#include <memory>

class TForm1;
class TAboutBox;
class TPlatformServices;
class Tdbchanged;
class Tdbpasschange;
class Tdbpassform;
class TItemAdd;
class TItemEdit;
class TItemErase;
class TNewDB;
class TOptions;
class TSearch;

// Every window of the program, created once in the program's order and hidden until shown. The main
// window comes first and owns the database object; the dialogs are built with that object and the main
// window as their host, without it as their QWidget parent. A test builds one of these for a fresh, complete program.
class TApplicationWindows
{
public:
    // `commandLine`: the program's arguments without the program name.
    explicit TApplicationWindows(TPlatformServices& services, const QStringList& commandLine = {});
    ~TApplicationWindows();
    TApplicationWindows(const TApplicationWindows&) = delete;
    TApplicationWindows& operator=(const TApplicationWindows&) = delete;

    // Declared in creation order, so they are destroyed the other way round, the main window last.
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<Tdbpassform> dbpassform;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<Tdbpasschange> dbpasschange;
    std::unique_ptr<TSearch> Search;
    std::unique_ptr<TItemAdd> ItemAdd;
    std::unique_ptr<TItemEdit> ItemEdit;
    std::unique_ptr<TItemErase> ItemErase;
    std::unique_ptr<TNewDB> NewDB;
    std::unique_ptr<Tdbchanged> dbchanged;
    std::unique_ptr<TOptions> Options;
};
