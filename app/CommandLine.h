#pragma once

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
