#pragma once

#include "store/Result.h"

#include <QSettings>
#include <QString>

// The program's per-user settings: QSettings("Brightfold", "Zarka") in the native format, that is the
// registry key HKEY_CURRENT_USER\Software\Brightfold\Zarka on Windows and the user's configuration file
// elsewhere. Every value is a string; numbers are decimal text.

// The six values the program keeps, as stored, in the order they are read and written.
struct TStoredSettings
{
    QString WindowLeft;    // "windowleft"
    QString WindowTop;     // "windowtop"
    QString DbBase;        // "dbase": the last database
    QString Start;         // "start": the number of program starts
    QString DbOption;      // "dboption": "Igen", "Nem" or "Default" (see TDbOption)
    QString DbDefaultName; // "dbdefaultname": the default database

    bool operator==(const TStoredSettings&) const = default;
};

class TSettingsStore
{
public:
    TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // The six values; a missing value reads as empty.
    TStoredSettings Read() const;
    // Writes all six values and flushes them. Fails with a readable reason when the store could not be
    // written.
    TOutcome Write(const TStoredSettings& values);

    // The password an import gives the table: "importpassword", "kapu" when missing or empty.
    QString ImportPassword() const;

    // Where the values live: the configuration file's path, or the registry key on Windows.
    QString Location() const { return FSettings.fileName(); }

private:
    QString Value(const QString& key) const;

    QSettings FSettings;
};

// What a start without a file opens.
enum class TStartChoice
{
    Igen,    // the last used database
    Nem,     // nothing
    Default, // the default database
    Unknown  // a stored text of none of the three: opens nothing
};

// The start-up choice as the program holds it. A stored text the program does not know is kept, so that
// writing the settings back stores it as it was.
class TDbOption
{
public:
    // Not explicit: the program sets a choice it makes as it is.
    TDbOption(TStartChoice choice = TStartChoice::Nem) : FChoice(choice) {}
    // The choice a stored text names, compared exactly; a missing or empty text is "Nem".
    static TDbOption FromStored(const QString& text);
    // The text to store for the choice.
    QString Stored() const;
    TStartChoice Choice() const { return FChoice; }

private:
    TStartChoice FChoice;
    QString FUnknownText; // the stored text while the choice is Unknown
};

// What the options dialog edits: which database opens at start-up.
struct TStartOptions
{
    TDbOption DbOption;
    QString DbDefaultName; // the default database's path
};

// The number in `text` when it is a decimal integer, otherwise `fallback`.
int DecimalOrDefault(const QString& text, int fallback);

// A stored window edge when the window of `extent` pixels fits inside a desktop of `desktopExtent` from
// there (edge > 0 and edge + extent < desktopExtent), otherwise 150.
int PlacedEdge(const QString& stored, int extent, int desktopExtent);

// The stored start count plus this start; 1 when none was stored.
int CountedStart(const QString& stored);
