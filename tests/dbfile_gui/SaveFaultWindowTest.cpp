// Saving from the main window when the disk lets it down. Whichever stage of the save fails, and whether
// the save was asked for from the menu or on the way out, the database on disk stays byte for byte, the
// user is told which file could not be written, the changes stay in memory and marked unsaved, and the
// program does not end. A later save that works writes them all.
#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "dbfile/DbTestSupport.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_form.h"
#include "platform/LabeledEdit.h"
#include "support/DatabaseTestAccess.h"
#include "support/FakeServices.h"
#include "support/FaultyFileCalls.h"
#include "support/InputBlocked.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {
const QString Password = QString::fromUtf8("régi jelszó");
const QList<TEntry> OldEntries = {Entry("Bank", "https://bank.example", "anna", "b4nk"), Entry("Posta")};
const TEntry Added = Entry("Ügyfélkapu", "https://ugyfelkapu.example", "anna", "új jelszó");

// How the user asks for the save.
enum class TRoute
{
    Menu, // "Mentés", or "Mentés másként" when the case names another place
    Exit  // leaving the program with unsaved changes, then "Igen" in the prompt
};

// One program with its windows on the fake desktop, a database of two entries opened in it, and one
// entry added since.
struct TProgram
{
    TProgram(const QString& dbPath)
        : Windows(std::make_unique<TApplicationWindows>(Services)), Form(*Windows->Form1), DbPath(dbPath)
    {
        TEntryTable table;
        Fill(table, OldEntries);
        const TOutcome saved = SaveDatabaseFile(OwnCodec, Password, table, DbPath);
        EXPECT_TRUE(saved) << saved.Reason().toStdString();
        Form.show();
        Services.FileAnswers.push_back(DbPath);
        Form.Megnyitas->trigger();
        for (const QChar ch : Password)
            QTest::sendKeyEvent(QTest::Click, Windows->dbpassform->LabeledEditPass, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        QTest::keyClick(Windows->dbpassform->LabeledEditPass, Qt::Key_Return);
        EXPECT_TRUE(Form.Database().State().IsOpen());
        // The ".bak" copy of the open is in the folder before anything is compared.
        TDatabaseTestAccess::WaitForBackups(Form.Database());
        TDatabaseTestAccess::Entries(Form.Database()).Append(Added);
        Form.SortEntries(Added.Name);
        EXPECT_EQ(Form.Database().State().DbSaved, 0);
    }

    // Asks for the save along `route`; `saveAs` answers the file dialog when not empty.
    void Save(TRoute route, const QString& saveAs)
    {
        if (!saveAs.isEmpty())
            Services.FileAnswers.push_back(saveAs);
        if (route == TRoute::Menu) {
            (saveAs.isEmpty() ? Form.Mentes : Form.Mentesmaskent)->trigger();
            return;
        }
        if (!saveAs.isEmpty())
            // A database without a file yet: "Igen" asks where to save it. Set here, the caption stays.
            TDatabaseTestAccess::State(Form.Database()).DbFileName.clear();
        EXPECT_FALSE(Form.close());
        ASSERT_TRUE(Windows->dbchanged->isVisible());
        QTest::mouseClick(Windows->dbchanged->ButtonIgen, Qt::LeftButton);
    }

    TCodec OwnCodec;
    TFakeServices Services;
    std::unique_ptr<TApplicationWindows> Windows;
    TForm1& Form;
    QString DbPath;
};

// The records of the file `path` under `password`; none when it does not open.
QList<TEntry> ReadRecords(TCodec& codec, const QString& path, const QString& password)
{
    TEntryTable table;
    QByteArray verification;
    QByteArrayList lines;
    if (!ReadDatabaseFile(path, verification, lines) || !CheckDatabasePassword(codec, password, verification) ||
        !LoadEntryBlock(codec, password, lines, table))
        return {};
    return Records(table);
}

QStringList FolderContents(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

TEST(SaveFaultWindow, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    const QString failed = QString::fromUtf8("Az adatbázis mentése nem sikerült!\r");
    const struct
    {
        const char* Stage;
        TFaultyFileCalls Calls;
        std::function<QString(const QString& dbPath)> SaveAs; // none: the open database's own file
    } stages[] = {
        {"the new file cannot be created", {TFileCall::CreateNew, EACCES}, {}},
        {"the disk is full from the first block", {TFileCall::Write, ENOSPC}, {}},
        {"writing stops part-way", {TFileCall::Write, ENOSPC, 128}, {}},
        {"the device fails at the sync", {TFileCall::Sync, EIO}, {}},
        {"the final rename over the old file fails", {TFileCall::Rename, EIO}, {}},
        // As root no permission stops a write; a folder under /proc cannot be made by anyone.
        {"the place cannot hold a file",
         {},
         [](const QString&) { return QStringLiteral("/proc/titokvar/adatok.tvx"); }},
        {"the folder is a file", {}, [](const QString& dbPath) { return dbPath + QStringLiteral("/uj.tvx"); }},
    };
    for (const TRoute route : {TRoute::Menu, TRoute::Exit}) {
        for (const auto& stage : stages) {
            SCOPED_TRACE(std::string(stage.Stage) + (route == TRoute::Menu ? ", from the menu" : ", on exit"));
            QTemporaryDir dir;
            TProgram program(dir.filePath(QStringLiteral("adatok.tvx")));
            TForm1& form = program.Form;
            const QByteArray original = ReadBytes(program.DbPath);
            const QStringList files = FolderContents(dir.path());
            const QList<TEntry> changed = Records(form.Database().Entries());
            const QString saveAs = stage.SaveAs ? stage.SaveAs(program.DbPath) : QString();
            const QString target = saveAs.isEmpty() ? program.DbPath : saveAs;

            TFaultyFileCalls calls = stage.Calls;
            TDatabaseTestAccess::FileCalls(form.Database()) = &calls;
            program.Save(route, saveAs);
            ASSERT_EQ(program.Services.Messages.size(), 1u);
            const TFakeServices::TMessage& message = program.Services.Messages.back();
            EXPECT_TRUE(message.Text.startsWith(failed));
            EXPECT_GT(message.Text.size(), failed.size()); // and why
            EXPECT_TRUE(message.Text.contains(QDir::toNativeSeparators(target)));
            if (stage.Calls.Fails) {
                EXPECT_TRUE(message.Text.endsWith(CauseText(stage.Calls.Error))) << message.Text.toStdString();
            }
            EXPECT_EQ(message.TopLeft, form.pos() + QPoint(10, 100));
            EXPECT_EQ(ReadBytes(program.DbPath), original);
            EXPECT_EQ(FolderContents(dir.path()), files); // no half-written file left behind
            EXPECT_EQ(form.Database().State().DbSaved, 0);
            EXPECT_EQ(Records(form.Database().Entries()), changed);
            EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx *"));
            EXPECT_TRUE(form.GroupBoxMain->font().bold());
            EXPECT_TRUE(form.isVisible());                                             // the program did not end
            EXPECT_EQ(program.Windows->dbchanged->isVisible(), route == TRoute::Exit); // still asking
            if (route == TRoute::Menu) {
                EXPECT_EQ(form.Database().FileName(), program.DbPath);
                EXPECT_FALSE(InputBlocked(form));
            }

            // The disk works again: the same request saves everything and, on exit, ends the program.
            TDatabaseTestAccess::FileCalls(form.Database()) = &SystemFileCalls();
            const QString retry = saveAs.isEmpty() ? QString() : dir.filePath(QStringLiteral("uj.tvx"));
            if (route == TRoute::Menu) {
                program.Save(route, retry);
            } else {
                if (!retry.isEmpty())
                    program.Services.FileAnswers.push_back(retry);
                QTest::mouseClick(program.Windows->dbchanged->ButtonIgen, Qt::LeftButton);
            }
            EXPECT_EQ(form.Database().State().DbSaved, 1);
            EXPECT_EQ(form.isVisible(), route == TRoute::Menu);
            EXPECT_EQ(ReadRecords(program.OwnCodec, retry.isEmpty() ? program.DbPath : retry, Password), changed);
        }
    }
}

// The new file took the name but its folder could not be synced: the message says the file was written and
// why the save is not finished. The changes are in the file but may not outlive a power cut, so they stay
// marked unsaved: "Mentés" writes them again, and on the way out the prompt stays up with the command
// waiting, as after a failed save, until a save gets through or the user drops the changes.
TEST(SaveFaultWindow, AFolderThatCannotBeSyncedLeavesTheChangesUnsavedInTheWrittenFile)
{
    const QString written = QString::fromUtf8("Az új fájl a helyére került, de a mappa lemezre írása nem sikerült: ");
    for (const TRoute route : {TRoute::Menu, TRoute::Exit}) {
        SCOPED_TRACE(route == TRoute::Menu ? "from the menu" : "on exit");
        QTemporaryDir dir;
        TProgram program(dir.filePath(QStringLiteral("adatok.tvx")));
        TForm1& form = program.Form;
        const QList<TEntry> changed = Records(form.Database().Entries());

        TFaultyFileCalls calls(TFileCall::SyncFolder, EIO);
        TDatabaseTestAccess::FileCalls(form.Database()) = &calls;
        program.Save(route, {});
        ASSERT_EQ(program.Services.Messages.size(), 1u);
        EXPECT_EQ(program.Services.Messages.back().Text,
                  written + QDir::toNativeSeparators(program.DbPath) + QLatin1Char('\n') + CauseText(EIO));
        EXPECT_EQ(ReadRecords(program.OwnCodec, program.DbPath, Password), changed);
        EXPECT_EQ(form.Database().State().DbSaved, 0);
        EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx *"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(program.Windows->dbchanged->isVisible(), route == TRoute::Exit);

        TDatabaseTestAccess::FileCalls(form.Database()) = &SystemFileCalls();
        if (route == TRoute::Menu)
            program.Save(route, {});
        else
            QTest::mouseClick(program.Windows->dbchanged->ButtonIgen, Qt::LeftButton);
        EXPECT_EQ(program.Services.Messages.size(), 1u);
        EXPECT_EQ(form.Database().State().DbSaved, 1);
        EXPECT_EQ(form.isVisible(), route == TRoute::Menu);
    }
}
