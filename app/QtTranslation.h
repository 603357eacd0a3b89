#pragma once

// Qt's own windows (file dialogs, standard buttons, the overwrite question) speak Hungarian, as the
// program does, whatever the locale. Returns false when Qt's Hungarian translation is not installed;
// they stay English then.
bool InstallQtTranslation();
