// Reading and writing the main window's settings.
#include "app/Unit1.h"

namespace {
constexpr int DefaultWindowLeft = 150;
constexpr int DefaultWindowTop = 150;
} // namespace

// The settings store comes with its own issue; until then every start uses the first-start values.
void TForm1::ReadSettings()
{
    move(DefaultWindowLeft, DefaultWindowTop);
    StartCount = 1;
    if (DbOption.isEmpty())
        DbOption = QStringLiteral("Nem");
}

// The settings store comes with its own issue.
void TForm1::WriteSettings() {}
