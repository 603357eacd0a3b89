// Reading and writing the main window's settings, the Options dialog and the default database.
#include "app/Unit1.h"

#include "app/ApplicationWindows.h"
#include "app/OptionsForm.h"
#include "platform/PlatformServices.h"
#include "settings/Settings.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

constexpr int ClientWidth = 316;
constexpr int ClientHeight = 354;
const QString DefaultDbHint = QStringLiteral("Alapértelmezett adatbázis megnyitása");
const QString DefaultDbPicture = QStringLiteral(":/images/1-favorite__16px.svg");
const QString SettingsNotWritten = QStringLiteral("A beállítások mentése nem sikerült: ");

// The whole desktop, every monitor included.
QRect DesktopGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : QRect();
}

// A menu caption that shows the text as it is: "&" would mark an accelerator key.
QString MenuCaption(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

void TForm1::ReadSettings()
{
    const TStoredSettings stored = TSettingsStore().Read();
    const QRect desktop = DesktopGeometry();
    // The stored corner is the frame's. Qt places a window by its frame only when its size is settled before
    // its first showing: a layout that resizes it then makes the corner the client area's.
    adjustSize();
    move(PlacedEdge(stored.WindowLeft, ClientWidth, desktop.width()),
         PlacedEdge(stored.WindowTop, ClientHeight, desktop.height()));
    FDatabase.SetFileName(stored.DbBase);
    StartCount = CountedStart(stored.Start);
    StartOptions.DbOption = TDbOption::FromStored(stored.DbOption);
    StartOptions.DbDefaultName = stored.DbDefaultName;
    if (!StartOptions.DbDefaultName.isEmpty() && QFileInfo(StartOptions.DbDefaultName).isFile())
        AddDefaultDatabaseItem();
}

// Made only at start-up: a default chosen later gets its item at the next start.
void TForm1::AddDefaultDatabaseItem()
{
    FDefaultDatabaseItem =
        new QAction(QIcon(DefaultDbPicture), MenuCaption(QFileInfo(StartOptions.DbDefaultName).fileName()), this);
    FDefaultDatabaseItem->setStatusTip(DefaultDbHint);
    connect(FDefaultDatabaseItem, &QAction::triggered, this, &TForm1::DEFAULT_DB_OPEN);
    FajlMenu->insertAction(Bezaras, FDefaultDatabaseItem);
}

// A failed write is told to the user and nothing more: the program still closes.
void TForm1::WriteSettings()
{
    TStoredSettings values;
    values.WindowLeft = QString::number(pos().x());
    values.WindowTop = QString::number(pos().y());
    values.DbBase = FDatabase.FileName();
    values.Start = QString::number(StartCount);
    values.DbOption = StartOptions.DbOption.Stored();
    values.DbDefaultName = StartOptions.DbDefaultName;
    TSettingsStore store;
    if (const TOutcome written = store.Write(values); !written)
        FServices.ShowMessage(SettingsNotWritten + written.Reason() + QStringLiteral("\r") + store.Location(),
                              FromTopLeft(20, 100));
}

void TForm1::BeallitasokClick()
{
    FWindows.Options->Open(StartOptions, pos() + QPoint(10, 50)); // its OK writes the settings
}

void TForm1::DEFAULT_DB_OPEN()
{
    SettleUnsavedChanges([this] { OpenInPlace(StartOptions.DbDefaultName); });
}

// Started without arguments: "Default" opens the default database (a missing one is reported by the
// open). Our choice for "Igen": open the last used database, but only when it still exists, silently
// skipping one that was moved or deleted since.
void TForm1::OpenStartDatabase()
{
    if (StartOptions.DbOption.Choice() == TStartChoice::Default && !StartOptions.DbDefaultName.isEmpty()) {
        OpenDatabaseFile(StartOptions.DbDefaultName);
        return;
    }
    const QString last = FDatabase.FileName();
    if (StartOptions.DbOption.Choice() == TStartChoice::Igen && !last.isEmpty() && QFileInfo(last).isFile())
        OpenDatabaseFile(last);
}
