#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stdexcept>

// Text to and from the ANSI code page, the encoding of the database and export files.
QByteArray ToAnsiBytes(const QString& text);
QString FromAnsiBytes(QByteArrayView bytes);

// Runs `step` and gives the text of an exception the cipher below threw in it, for the caller's failure
// reason; nullopt when it ran through. The cipher throws the code page's std::length_error (on Windows,
// a run of text over 2^31 units) and std::runtime_error (a conversion the system refuses, ECodecError);
// anything else is not the cipher's and passes.
template <typename TStep> std::optional<QString> CipherThrew(TStep&& step)
{
    try {
        step();
    } catch (const std::length_error& error) {
        return QString::fromUtf8(error.what());
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}
