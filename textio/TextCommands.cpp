// The main window's hidden text export and import commands.
#include "app/Unit1.h"

#include "platform/PlatformServices.h"
#include "settings/Settings.h"
#include "store/WipeText.h"
#include "textio/TextExport.h"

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
    if (Db.DbFileName.isEmpty() || Db.DbPassword.isEmpty())
        return;
    QString exportPath;
    QString reason;
    if (!ExportEntries(Entries, Db.DbFileName, exportPath, reason)) {
        Services.ShowMessageCentred(Lines({ExportFailed, exportPath, reason}));
        return;
    }
    Services.ShowMessageCentred(Lines({ExportDone, exportPath, ExportedCount + QString::number(Entries.EntryCount)}));
}

// The imported records follow those already in the table, up to the table's limit. The table then
// counts as an open database under the import password ("importpassword" in the settings).
void TForm1::menuiTXTClick()
{
    TFileDialogOptions options;
    options.Filter = TxtFilter;
    const QString fileName = Services.GetOpenFileName(options);
    if (fileName.isEmpty())
        return;
    const bool wasOpen = Db.IsOpen();
    TImportCounts counts;
    QString reason;
    if (!ImportFile(fileName, Entries, counts, reason)) {
        Services.ShowMessageCentred(Lines({ImportFailed, fileName, reason}));
        return;
    }
    // Keeps list and table in the same order, also when the list is already sorted. The e-mail
    // suggestions are not rebuilt: they follow loads and changes, not imports.
    ShowLoadedEntries(false);
    WipeText(Db.DbPassword);
    Db.DbPassword = OwnCopy(TSettingsStore().ImportPassword());
    // Imported with no database open: the first save asks for a name instead of writing over the
    // last database, which the user did not open in this run.
    if (!wasOpen)
        Db.DbFileName.clear();
    QStringList message = {ImportDone, ImportedCount + QString::number(Entries.EntryCount),
                           TemporaryPassword + Db.DbPassword};
    if (counts.NotImported > 0)
        message << NotImportedCount.arg(MaxEntries) + QString::number(counts.NotImported);
    Services.ShowMessageCentred(Lines(message));
}
