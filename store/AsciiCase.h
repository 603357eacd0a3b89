#pragma once

#include <QString>

// Lower-cases only the ASCII letters A to Z; every other character keeps its case, as the program's
// "http" and "--debug" tests expect.
QString AsciiLower(QString text);
