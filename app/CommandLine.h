#pragma once

#include <QStringList>

#include <optional>
#include <ostream>

// The options a terminal user expects of any program: "--help" (or "-h") prints a short usage text and
// "--version" the program's name and version, on standard output. They are answered before anything
// else happens: no display is opened and a running copy of the program is not asked to come forward.
// Like every argument, they count only as the first one; anything else keeps its meaning for the
// program (a database path, or "--debug"), so a file named "--help" opens as "./--help".
//
// Returns the exit code when the start ends here: 0, or 1 when the text could not be written.
// Returns nothing when the program goes on as usual.
std::optional<int> AnswerTerminalOptions(int argc, const char* const argv[], std::ostream& out);

// The usage text in Hungarian, as the program speaks; UTF-8.
const char* UsageText();

// The program's arguments after its name, as written. Read before the application object exists, and Qt
// gets none of them: it would take out what it reads as its own options ("-reverse", "-style X",
// "-platform X" ...), and a database of such a name would not open. Qt's settings come from its
// environment variables instead (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, QT_SCALE_FACTOR ...).
QStringList ProgramArguments(int argc, const char* const argv[]);
