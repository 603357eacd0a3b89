#include "app/AppInfo.h"

#include <QUrl>

QString AppInfo::Title()
{
    return QStringLiteral("Titokvar 3+");
}

QString AppInfo::VersionText()
{
    return QStringLiteral(TITOKVAR_VERSION);
}

QString AppInfo::HomePage()
{
    // Our choice of home page: the program's own name under the Hungarian top-level domain.
    return QStringLiteral("http://titokvar.hu");
}

QString AppInfo::HomePageHost()
{
    return QUrl(HomePage()).host();
}

QString AppInfo::Author()
{
    // Our choice of author's name, family name first as Hungarian names are written.
    return QStringLiteral("Kovács Gábor");
}

QString AppInfo::VersionLine()
{
    return QStringLiteral("verzió: ") + VersionText();
}

QString AppInfo::DatabaseFilter()
{
    return QStringLiteral(".tvx fájl|*.tvx");
}
