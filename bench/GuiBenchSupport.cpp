/*
 * Sets up the benchmark process before Qt starts and opens a database file by filling in the
 * password prompt as a user does. UseBenchEnvironment saves Qt's previous message handler, and
 * QuietHandler passes every message except the offscreen sizing warnings on to it.
 */
#include "GuiBenchSupport.h"

#include "BenchData.h"

#include "dbfile/dbpass_form.h"
#include "platform/LabeledEdit.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// Qt's previous handler. It is saved when QuietHandler is installed, so UseBenchEnvironment must
// run before any message is logged.
QtMessageHandler DefaultHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        DefaultHandler(type, context, message);
}

} // namespace

void UseBenchEnvironment(const QTemporaryDir& home, bool offscreen)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With test mode on, QStandardPaths also uses its own test locations, on top of the redirected
    // XDG folders.
    QStandardPaths::setTestModeEnabled(true);
    DefaultHandler = qInstallMessageHandler(QuietHandler);
}

bool TBenchProgram::OpenFile(const QString& path, int count)
{
    Tdbpassform& prompt = *FWindows.dbpassform;
    Form.OpenDatabaseFile(path);
    prompt.LabeledEditPass->setText(BenchPassword);
    prompt.ButtonOkClick();
    QCoreApplication::processEvents();
    // The count must match what was written, and the URL field must not be empty, which shows the
    // first entry reached the main window.
    return Form.Database().IsOpen() && Form.Database().Entries().EntryCount == count &&
           !Form.LabeledEditURL->text().isEmpty();
}
