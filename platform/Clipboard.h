#pragma once

#include <QString>

// The system clipboard as the program uses it.
namespace Clipboard {
// Puts `text` on the clipboard as Unicode text, marked as a secret so that clipboard histories do not
// keep it ("x-kde-passwordManagerHint" = "secret").
void PutSecretText(const QString& text);
// Empties the clipboard, whatever it holds.
void Clear();
} // namespace Clipboard
