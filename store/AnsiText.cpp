/*
 * Converts between QString and ANSI code-page bytes through the cipher's UnicodeToAnsi and
 * AnsiToUnicode, copying their results into Qt's types.
 */
#include "store/AnsiText.h"

#include "cipher/AnsiCodePage.h"

#include <string>
#include <string_view>

QByteArray ToAnsiBytes(const QString& text)
{
    const std::string bytes = UnicodeToAnsi(text.toStdU16String());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FromAnsiBytes(QByteArrayView bytes)
{
    // One UTF-16 unit per input byte is reserved; the text is then cut to the unit count
    // AnsiToUnicode returns.
    QString text(bytes.size(), Qt::Uninitialized);
    text.resize(static_cast<qsizetype>(
        AnsiToUnicode(std::string_view(bytes.data(), bytes.size()), reinterpret_cast<char16_t*>(text.data()))));
    return text;
}
