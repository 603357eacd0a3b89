// The benchmarks of the windows: a QApplication on the offscreen platform, with settings and home kept
// in a throw-away folder so that nothing touches the user's own.
#include "BenchMain.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QtMessageHandler DefaultHandler = nullptr;

// The offscreen platform warns at every window it sizes; the table stays readable without that.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        DefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);

    DefaultHandler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"BM_SortEntries", "BM_CollatorSort"}});
}
