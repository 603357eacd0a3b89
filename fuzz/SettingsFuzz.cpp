// The settings reader on any stored values. The input is either the settings file as it lies on disk
// (first byte even) or six values, split at zero bytes (first byte odd), that are written and read back.
// Reading never fails, the window edges and the start count always come out usable, and six values read
// back exactly as they were written. Everything happens in a throw-away folder, never in the user's.
#include "fuzz/FuzzSupport.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <climits>

namespace {
using namespace Qt::Literals::StringLiterals;

// Removed with everything in it when the run ends. In memory where the system offers it: every write of
// the settings ends in a disk flush, which would make the fuzzer crawl.
QTemporaryDir& Folder()
{
    const QString memory = u"/dev/shm"_s;
    const QString base = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    static QTemporaryDir folder(base + u"/titokvar-fuzz-XXXXXX"_s);
    return folder;
}

int Round = 0;

// A fresh settings location for every read: the settings of one file are cached for the whole process,
// so a second read of the same file might never look at the disk.
QString FreshLocation()
{
    const QString place = Folder().filePath(u"r%1"_s.arg(++Round));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, place);
    QDir().mkpath(place + u"/Brightfold"_s);
    return place;
}

TStoredSettings ReadFile(const QByteArray& bytes)
{
    const QString place = FreshLocation();
    QFile file(place + u"/Brightfold/Zarka.conf"_s);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    TStoredSettings values;
    {
        TSettingsStore store;
        values = store.Read();
        FUZZ_CHECK(!store.ImportPassword().isEmpty());
    }
    QDir(place).removeRecursively();
    return values;
}

QByteArray WrittenFile(const TStoredSettings& values)
{
    const QString place = FreshLocation();
    {
        TSettingsStore store;
        FUZZ_CHECK(store.Write(values));
    }
    QFile file(place + u"/Brightfold/Zarka.conf"_s);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QDir(place).removeRecursively();
    return bytes;
}

TStoredSettings SixValues(const std::uint8_t* data, std::size_t size)
{
    std::array<QString, 6> parts;
    std::size_t part = 0;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    for (qsizetype start = 0; start <= bytes.size() && part < parts.size(); ++part) {
        qsizetype end = bytes.indexOf('\0', start);
        if (end < 0)
            end = bytes.size();
        parts[part] = QString::fromUtf8(bytes.sliced(start, end - start));
        start = end + 1;
    }
    return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

// What start-up makes of the values: every edge lies on the desktop or is 150; the count never wraps.
void CheckUse(const TStoredSettings& values)
{
    for (const int desktop : {0, 316, 317, 1920, INT_MAX}) {
        for (const QString* stored : {&values.WindowLeft, &values.WindowTop}) {
            const int edge = PlacedEdge(*stored, 316, desktop);
            FUZZ_CHECK(edge == 150 || (edge > 0 && edge < desktop - 316));
        }
    }
    const int start = CountedStart(values.Start);
    FUZZ_CHECK(start > DecimalOrDefault(values.Start, 0) || start == INT_MAX);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Anything that still asks for the user's folders finds the throw-away one.
    qputenv("HOME", Folder().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", Folder().path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        CheckUse(ReadFile(QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size) - 1)));
        return 0;
    }
    const TStoredSettings values = SixValues(data + 1, size - 1);
    CheckUse(values);
    FUZZ_CHECK(ReadFile(WrittenFile(values)) == values);
    return 0;
}
