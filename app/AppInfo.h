#pragma once

#include <QString>

// Fixed facts about the program, shown by the main window and the about box.
namespace AppInfo {
QString Title();          // "Titokvar 3+": the main window's caption and the application title
QString VersionText();    // "3.0.0.0"
QString VersionLine();    // "verzió: 3.0.0.0", as the main window and the about box show it
QString DatabaseFilter(); // the file dialogs' filter for databases, ".tvx fájl|*.tvx"
QString HomePage();       // the program's home page, an http address
QString HomePageHost();   // the home page's host name, as the about box shows it
QString Author();         // the author's name, as the about box shows it
} // namespace AppInfo
