// The main window's hidden text export and import commands.
#include "app/Unit1.h"

#include "platform/PlatformServices.h"
#include "settings/Settings.h"

namespace {
const QString ExportDone = QStringLiteral("Az exportálás elkészült:");
const QString ExportedCount = QStringLiteral("Exportált elemek száma: ");
const QString ExportFailed = QStringLiteral("Az exportálás nem sikerült:");
const QString ImportDone = QStringLiteral("Az importálás elkészült.");
const QString ImportedCount = QStringLiteral("Importált elemek száma: ");
const QString TemporaryPassword = QStringLiteral("Az ideiglenes jelszó: ");
const QString NotImportedCount = QStringLiteral("Nem importált elemek száma (a %1-es korlát miatt): ");
const QString ImportFailed = QStringLiteral("Az importálás nem sikerült:");
const QString TxtFilter = QStringLiteral(".txt fájl (*.txt)|*.txt");

QString Lines(const QStringList& lines)
{
    return lines.join(u'\r');
}
} // namespace

// The export goes beside the database file, never onto it.
void TForm1::menueTXTClick()
{
    if (FDatabase.FileName().isEmpty() || !FDatabase.IsOpen())
        return;
    const QString exportPath = FDatabase.ExportPath();
    if (const TOutcome exported = FDatabase.Export(); !exported) {
        FServices.ShowMessageCentred(Lines({ExportFailed, exportPath, exported.Reason()}));
        return;
    }
    const int count = FDatabase.Entries().EntryCount;
    FServices.ShowMessageCentred(Lines({ExportDone, exportPath, ExportedCount + QString::number(count)}));
}

// The imported records follow those already in the table, up to the table's limit. The table then
// counts as an open database under the import password ("importpassword" in the settings).
void TForm1::menuiTXTClick()
{
    TFileDialogOptions options;
    options.Filter = TxtFilter;
    const QString fileName = FServices.GetOpenFileName(options);
    if (fileName.isEmpty())
        return;
    const QString importPassword = TSettingsStore().ImportPassword();
    const TResult<TImportCounts> imported = FDatabase.Import(fileName, importPassword);
    if (!imported) {
        FServices.ShowMessageCentred(Lines({ImportFailed, fileName, imported.Reason()}));
        return;
    }
    const TImportCounts& counts = imported.Value();
    // The window follows the database's signals. The e-mail suggestions are not rebuilt: they follow loads
    // and changes, not imports.
    QStringList message = {ImportDone, ImportedCount + QString::number(FDatabase.Entries().EntryCount),
                           TemporaryPassword + importPassword};
    if (counts.NotImported > 0)
        message << NotImportedCount.arg(MaxEntries) + QString::number(counts.NotImported);
    FServices.ShowMessageCentred(Lines(message));
}
