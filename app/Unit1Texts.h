#pragma once

#include <QString>

// The main window's texts set from code; the captions and hints of its controls and menu are in Unit1.ui.
namespace Unit1Texts {
inline const QString NoPosition = QStringLiteral("- / -");
inline const QString PositionSeparator = QStringLiteral(" / ");
inline const QString PositionHint = QStringLiteral("Az aktuális bejegyzés sorszáma: ");
inline const QString UnsavedMark = QStringLiteral(" *");
// The caption for a database that has no file yet.
inline const QString NoFileCaption = QStringLiteral("NINCS / ÜRES");
} // namespace Unit1Texts
