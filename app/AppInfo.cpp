#include "app/AppInfo.h"

QString AppInfo::Title()
{
    return QStringLiteral("Titokvar 3+");
}

QString AppInfo::VersionText()
{
    return QStringLiteral("3.0.0.0");
}
