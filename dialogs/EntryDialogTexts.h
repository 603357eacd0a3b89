#pragma once

#include <QString>

// Texts of the entry commands and their dialogs that more than one window shows (the password change
// answers with NoDatabase too).
namespace EntryDialogTexts {
inline const QString NoDatabase = QStringLiteral("Nincs megnyitva adatbázis!");
inline const QString TableFull = QStringLiteral("Elérted a maximális oldalszámot: 10000.\r"
                                                "Nem tudsz új oldalt hozzáadni, ameddig nem törölsz\r"
                                                "legalább egy régebbi bejegyzést.");
inline const QString NothingToEdit =
    QStringLiteral("Üres oldalt nem lehet szerkeszteni. Új oldal felvételéhez használd a Szerkesztés / "
                   "Bejegyzés hozzáadása  menüpontot, vagy nyomd le az Ins billentyűt!");
inline const QString NothingToDelete = QStringLiteral("Nincs törölhető bejegyzés, mert üres az adatbázis.");

inline const QString ShowPasswordHint = QStringLiteral("Rákattintva megmutatja a jelszót");
inline const QString HidePasswordHint = QStringLiteral("Rákattintva elrejti a jelszót");
} // namespace EntryDialogTexts
