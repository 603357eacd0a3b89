// The benchmarks of the windows: a QApplication on the offscreen platform, with settings and home kept
// in a throw-away folder so that nothing touches the user's own.
#include "BenchMain.h"
#include "GuiBenchSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UseBenchEnvironment(home);
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"BM_SortEntries", "BM_CollatorSort"}});
}
