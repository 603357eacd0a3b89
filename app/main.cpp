#include "app/AppInfo.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(AppInfo::Title());

    // Placeholder until the main window is built: a plain window with the program's title.
    QWidget window;
    window.setWindowTitle(AppInfo::Title());
    window.resize(316, 354);
    window.show();
    return app.exec();
}
