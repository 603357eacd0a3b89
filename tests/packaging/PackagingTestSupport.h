#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// Texts in failure messages and in compared values.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}

struct TRunResult
{
    int ExitCode = -1; // -1 also when the program could not start, crashed or did not finish
    QString Output;    // standard output and error together
};

// Runs a program to its end, as a shell would.
inline TRunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 120000,
                             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TRunResult result;
    if (!process.waitForFinished(timeoutMs)) {
        result.Output = program + QStringLiteral(": ") + process.errorString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.Output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.ExitCode = process.exitCode();
    return result;
}
