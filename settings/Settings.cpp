/*
 * Reads and writes the program's six start-up settings as strings in one QSettings store, and
 * turns the stored texts into the values the program works with. Read gathers each key into a
 * TStoredSettings; Write sets all six, syncs, and reports a bad status as a failure with a reason.
 * TDbOption maps the start-up choice text to TStartChoice and back, keeping a text it does not
 * know so a round trip stores it unchanged. The free helpers parse decimal text with a fallback,
 * place a window edge and count program starts.
 */
#include "settings/Settings.h"

#include <iterator>
#include <limits>

namespace {
constexpr int DefaultEdge = 150;
const QString DefaultImportPassword = QStringLiteral("kapu");

const QString KeyWindowLeft = QStringLiteral("windowleft");
const QString KeyWindowTop = QStringLiteral("windowtop");
const QString KeyDbBase = QStringLiteral("dbase");
const QString KeyStart = QStringLiteral("start");
const QString KeyDbOption = QStringLiteral("dboption");
const QString KeyDbDefaultName = QStringLiteral("dbdefaultname");
const QString KeyImportPassword = QStringLiteral("importpassword");

// The stored texts of the start-up choices, in the order of TStartChoice.
const QString StartChoiceTexts[] = {QStringLiteral("Igen"), QStringLiteral("Nem"), QStringLiteral("Default")};

// Called only after a sync left a status other than NoError, so any status but AccessError is
// worded as a format error.
QString StatusText(QSettings::Status status)
{
    return status == QSettings::AccessError ? QStringLiteral("a beállítások helye nem írható")
                                            : QStringLiteral("a beállítások formátuma hibás");
}
} // namespace

TSettingsStore::TSettingsStore()
    : FSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brightfold"), QStringLiteral("Zarka"))
{
}

QString TSettingsStore::Value(const QString& key) const
{
    // A missing key gives an invalid QVariant, whose string is empty; that is how Read and
    // ImportPassword see a missing value.
    return FSettings.value(key).toString();
}

TStoredSettings TSettingsStore::Read() const
{
    TStoredSettings values;
    values.WindowLeft = Value(KeyWindowLeft);
    values.WindowTop = Value(KeyWindowTop);
    values.DbBase = Value(KeyDbBase);
    values.Start = Value(KeyStart);
    values.DbOption = Value(KeyDbOption);
    values.DbDefaultName = Value(KeyDbDefaultName);
    return values;
}

TOutcome TSettingsStore::Write(const TStoredSettings& values)
{
    FSettings.setValue(KeyWindowLeft, values.WindowLeft);
    FSettings.setValue(KeyWindowTop, values.WindowTop);
    FSettings.setValue(KeyDbBase, values.DbBase);
    FSettings.setValue(KeyStart, values.Start);
    FSettings.setValue(KeyDbOption, values.DbOption);
    FSettings.setValue(KeyDbDefaultName, values.DbDefaultName);
    // sync writes the values out now and sets status(), so the check below reflects this write.
    FSettings.sync();
    if (FSettings.status() == QSettings::NoError)
        return {};
    return Failure(StatusText(FSettings.status()));
}

QString TSettingsStore::ImportPassword() const
{
    const QString password = Value(KeyImportPassword);
    // An empty stored value counts as missing too and gives the default.
    return password.isEmpty() ? DefaultImportPassword : password;
}

TDbOption TDbOption::FromStored(const QString& text)
{
    if (text.isEmpty())
        return TStartChoice::Nem;
    // The array follows TStartChoice's order, so the index is the enum value: "Default" matches at
    // i = 2, TStartChoice::Default; "igen" matches nothing and becomes Unknown.
    for (int i = 0; i < static_cast<int>(std::size(StartChoiceTexts)); ++i) {
        if (text == StartChoiceTexts[i])
            return static_cast<TStartChoice>(i);
    }
    // The text is kept so that Stored() gives it back as it was read.
    TDbOption unknown(TStartChoice::Unknown);
    unknown.FUnknownText = text;
    return unknown;
}

QString TDbOption::Stored() const
{
    // Unknown lies past the array's end and must not index it; the other choices index it
    // directly.
    return FChoice == TStartChoice::Unknown ? FUnknownText : StartChoiceTexts[static_cast<int>(FChoice)];
}

// Our choice: a value that is not a decimal integer counts as missing.
int DecimalOrDefault(const QString& text, int fallback)
{
    bool ok = false;
    // toInt reports failure for empty text, non-digits or a value outside int, so "" and "abc"
    // both give the fallback.
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

int PlacedEdge(const QString& stored, int extent, int desktopExtent)
{
    // Held in 64 bits so edge + extent cannot overflow int. Stored "200", extent 800, desktop
    // 1920: 200 > 0 and 1000 < 1920, so 200; stored "1500": 2300 is not below 1920, so 150; "0", a
    // negative or unparsable text also give 150.
    const qint64 edge = DecimalOrDefault(stored, 0);
    return edge > 0 && edge + extent < desktopExtent ? static_cast<int>(edge) : DefaultEdge;
}

int CountedStart(const QString& stored)
{
    // Nothing stored gives 0 and so 1; "41" gives 42.
    const int count = DecimalOrDefault(stored, 0);
    return count < std::numeric_limits<int>::max() ? count + 1 : count; // the count stops at the top
}
