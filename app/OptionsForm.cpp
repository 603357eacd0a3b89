/*
 * Implements the settings dialog that edits the caller's start-up options in place. Open keeps a
 * pointer to the options, checks the radio button that matches their choice and enables "Tallóz"
 * only for the default database. "Tallóz" writes a picked file straight into the options, while OK
 * copies the checked button's choice into them and accepts. Radio buttons checked from code run
 * the same handlers as a user's click.
 */
#include "app/OptionsForm.h"

#include "app/AppInfo.h"

#include "platform/PlatformServices.h"
#include "settings/Settings.h"

#include <QFileInfo>

namespace {
// The dialog's texts, kept together.
const QString Caption = QStringLiteral("Beállítások");
const QString RadioGroup1Text = QStringLiteral("Utoljára használt adatbázis automatikus megnyitása");
const QString IgenText = QStringLiteral("Igen");
const QString NemText = QStringLiteral("Nem");
const QString DefaultText = QStringLiteral("Alapértelmezett adatbázis megnyitása");
const QString TallozText = QStringLiteral("Tallóz");
const QString OKText = QStringLiteral("OK");
const QString MegseText = QStringLiteral("Mégse");

// Used by setFixedSize, so the dialog cannot be resized.
constexpr int ClientWidth = 321;
constexpr int ClientHeight = 158;
} // namespace

TOptions::TOptions(QWidget& owner, TPlatformServices& services) : TOwnedDialog(owner, Caption), FServices(services)
{
    SetupControls();
    // QAbstractButton::clicked fires only for a user's click, not for setChecked, which is why
    // CheckFromCode calls these handlers itself.
    connect(RadioButtonIgen, &QRadioButton::clicked, this, &TOptions::RadioButtonIgenClick);
    connect(RadioButtonNem, &QRadioButton::clicked, this, &TOptions::RadioButtonNemClick);
    connect(RadioButtonDefault, &QRadioButton::clicked, this, &TOptions::RadioButtonDefaultClick);
    connect(ButtonTalloz, &QPushButton::clicked, this, &TOptions::ButtonTallozClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TOptions::ButtonOKClick);
    connect(ButtonMegse, &QPushButton::clicked, this, &TOptions::ButtonMegseClick);
}

void TOptions::SetupControls()
{
    setupUi(this);
    setFixedSize(ClientWidth, ClientHeight);
    RadioGroup1->setTitle(RadioGroup1Text);
    RadioButtonIgen->setText(IgenText);
    RadioButtonNem->setText(NemText);
    RadioButtonDefault->setText(DefaultText);
    EditdbName->setAccessibleName(DefaultText); // the default database's name, below its choice
    ButtonTalloz->setText(TallozText);
    ButtonOK->setText(OKText);
    ButtonMegse->setText(MegseText);
    // No default button: Enter confirms nothing, Esc cancels.
}

void TOptions::Open(TStartOptions& options, const QPoint& topLeft)
{
    // The dialog writes into the caller's struct through this pointer, so the struct must outlive
    // the open dialog.
    FOptions = &options;
    // Disabled first; only a checked default choice with a file name enables it again below.
    ButtonTalloz->setEnabled(false);
    move(topLeft);
    show();
    // Example: a Default choice with an empty DbDefaultName becomes Nem here, and the separate Nem
    // test below then checks the Nem button.
    if (options.DbOption.Choice() == TStartChoice::Default) {
        if (!options.DbDefaultName.isEmpty()) {
            CheckFromCode(RadioButtonDefault);
            // Only the file name is shown; the full path stays in the options.
            EditdbName->setText(QFileInfo(options.DbDefaultName).fileName());
            ButtonTalloz->setEnabled(true);
        } else {
            options.DbOption = TStartChoice::Nem; // no default database to open: stored at the next write
        }
    }
    // Separate ifs, not else-ifs, so the Nem test sees the fallback made just above.
    if (options.DbOption.Choice() == TStartChoice::Igen)
        CheckFromCode(RadioButtonIgen);
    if (options.DbOption.Choice() == TStartChoice::Nem)
        CheckFromCode(RadioButtonNem);
}

void TOptions::CheckFromCode(QRadioButton* button)
{
    // Radio buttons sharing one group box are auto-exclusive, so this also unchecks the others.
    button->setChecked(true);
    if (button == RadioButtonIgen)
        RadioButtonIgenClick();
    else if (button == RadioButtonNem)
        RadioButtonNemClick();
    else
        RadioButtonDefaultClick();
}

void TOptions::RadioButtonIgenClick()
{
    ButtonTalloz->setEnabled(false);
}

void TOptions::RadioButtonNemClick()
{
    ButtonTalloz->setEnabled(false);
}

void TOptions::RadioButtonDefaultClick()
{
    // Enabled only while this button is checked.
    ButtonTalloz->setEnabled(RadioButtonDefault->isChecked());
}

// The new default database counts at once; "Mégse" does not take it back.
void TOptions::ButtonTallozClick()
{
    TFileDialogOptions options;
    options.Filter = AppInfo::DatabaseFilter();
    const QString fileName = FServices.GetOpenFileName(options);
    // An empty name means the file dialog was cancelled; the options and the shown name stay as
    // they were.
    if (fileName.isEmpty() || FOptions == nullptr)
        return;
    // The full path is stored, though only its file name is shown.
    FOptions->DbDefaultName = fileName;
    EditdbName->setText(QFileInfo(fileName).fileName());
}

void TOptions::ButtonOKClick()
{
    // The checked button decides the stored choice; accept() then emits accepted(), which the
    // application connects to writing the settings.
    if (FOptions != nullptr && RadioButtonIgen->isChecked())
        FOptions->DbOption = TStartChoice::Igen;
    else if (FOptions != nullptr && RadioButtonNem->isChecked())
        FOptions->DbOption = TStartChoice::Nem;
    else if (FOptions != nullptr && RadioButtonDefault->isChecked())
        FOptions->DbOption = TStartChoice::Default;
    accept();
}

void TOptions::ButtonMegseClick()
{
    // The choice stays as it was, but a default database picked with "Tallóz" is already in the
    // options.
    reject();
}
