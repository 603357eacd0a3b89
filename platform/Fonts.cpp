#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes()
{
    const QStringList standIns = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("DejaVu Sans Condensed")};
    QFont::insertSubstitutions(QStringLiteral("Verdana"), standIns);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), standIns);
}
