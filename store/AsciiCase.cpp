/*
 * Lower-cases only A to Z, in the copy taken by value.
 */
#include "store/AsciiCase.h"

QString AsciiLower(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}
