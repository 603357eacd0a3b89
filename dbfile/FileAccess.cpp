#include "dbfile/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
bool Allowed(const std::function<bool()>& hook)
{
    return !hook || hook();
}

QString Reason(const QString& what, const QString& path, const QSaveFile& file)
{
    return what.arg(QDir::toNativeSeparators(path), file.errorString());
}

bool WriteBlocks(QSaveFile& file, QByteArrayView bytes, const TSaveHooks& hooks)
{
    const qint64 block = qMax<qint64>(1, hooks.BlockSize);
    for (qint64 written = 0; written < bytes.size();) {
        if (hooks.BeforeWrite && !hooks.BeforeWrite(written))
            return false;
        const QByteArrayView part = bytes.sliced(written, qMin(block, bytes.size() - written));
        if (file.write(part.data(), part.size()) != part.size())
            return false;
        written += part.size();
    }
    return true;
}
} // namespace

bool SaveFileAtomically(const QString& path, QByteArrayView bytes, QString& reason, const TSaveHooks& hooks,
                        std::optional<QFileDevice::Permissions> permissions)
{
    // The temporary file takes the mode of the file it replaces, or the umask's for a new file.
    if (!permissions && !QFileInfo::exists(path))
        permissions = OwnerOnly;
    QSaveFile file(path);
    if (!Allowed(hooks.BeforeCreate) || !file.open(QIODevice::WriteOnly) ||
        (permissions && !file.setPermissions(*permissions))) {
        reason = Reason(QStringLiteral("A fájl nem hozható létre: %1\n%2"), path, file);
        file.cancelWriting();
        return false;
    }
    if (!WriteBlocks(file, bytes, hooks)) {
        reason = Reason(QStringLiteral("A fájl írása nem sikerült: %1\n%2"), path, file);
        file.cancelWriting();
        return false;
    }
    if (!Allowed(hooks.BeforeCommit) || !file.commit()) {
        reason = Reason(QStringLiteral("A fájl mentése nem fejeződött be: %1\n%2"), path, file);
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& reason)
{
    // A folder, a device or a pipe is never a database: /dev/zero would be read until memory runs out,
    // and opening a pipe nobody writes into would wait for ever.
    if (!QFileInfo(path).isFile()) {
        reason = QStringLiteral("Nem közönséges fájl (mappa, eszköz vagy csővezeték): %1")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    reason = file.errorString();
    return false;
}
