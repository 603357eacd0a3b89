#pragma once

#include <QString>

// Fixed facts about the program, shown by the main window and the about box.
namespace AppInfo
{
QString Title();        // "Titokvar 3+": the main window's caption and the application title
QString VersionText();  // "3.0.0.0"
}
