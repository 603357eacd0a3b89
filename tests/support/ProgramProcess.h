#pragma once

#include <QByteArray>
#include <QProcess>

// Waits for the next line the program prints and tells whether it is `line`.
inline bool WaitForLine(QProcess& process, const QByteArray& line)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(20000))
            return false;
    }
    return process.readLine().trimmed() == line;
}
