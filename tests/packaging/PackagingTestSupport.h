#pragma once

#include <QFile>
#include <QHash>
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

inline const QString SourceDir = QStringLiteral(TITOKVAR_SOURCE_DIR);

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

// The keys of a desktop entry's main group; list values keep their ";" separators.
inline QHash<QString, QString> DesktopEntryKeys(const QString& path)
{
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QStringLiteral("[Desktop Entry]");
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (mainGroup && !line.startsWith(QLatin1Char('#')) && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// desktop-file-validate's hints are advice; warnings and errors are faults.
inline bool HasValidatorComplaint(const QString& output)
{
    return output.contains(QStringLiteral("error:")) || output.contains(QStringLiteral("warning:"));
}
