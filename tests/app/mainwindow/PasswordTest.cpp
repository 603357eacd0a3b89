/*
 * Checks the window's password commands: the eye picture that shows the password while a mouse
 * button is held, copying to the clipboard with a notice that the next tick of TimerMain hides,
 * emptying the clipboard on exit, and opening the entry's address or the program's home page.
 * Opened addresses are recorded in services.OpenedUrls, which the tests read.
 */
#include "support/DatabaseTestAccess.h"
#include "support/ProgramFixture.h"

#include "app/AppInfo.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>

TEST_F(ProgramTest, EyeRevealsThePasswordOnlyWhileAButtonIsHeld)
{
    form.show();
    // The picture is disabled without a database, so a press leaves the password hidden.
    QTest::mousePress(form.ImageEye, Qt::LeftButton); // no database: the eye does nothing
    EXPECT_EQ(form.LabeledEditPass->echoMode(), QLineEdit::Password);
    QTest::mouseRelease(form.ImageEye, Qt::LeftButton);

    OpenWith({MakeEntry(QStringLiteral("egy"), {}, QStringLiteral("titok"))});
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(form.ImageEye, button);
        EXPECT_EQ(form.LabeledEditPass->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(form.LabeledEditPass->displayText(), QStringLiteral("titok"));
        QTest::mouseRelease(form.ImageEye, button);
        EXPECT_EQ(form.LabeledEditPass->echoMode(), QLineEdit::Password);
    }
}

TEST_F(ProgramTest, CopyPutsTheSecretOnTheClipboardWithANoticeUntilTheNextTick)
{
    form.show();
    for (const QString& password : {QStringLiteral("titkos jelszó"), QString()}) {
        // Removes the previous round's entry through the test access, so the entry shown is this
        // round's.
        TDatabaseTestAccess::Entries(form.Database()).Clear();
        OpenWith({MakeEntry(QStringLiteral("egy"), {}, password)});
        // Other text first, so that even the empty password proves the copy replaced the
        // clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("valami más"));
        QTest::mouseClick(form.ImageClipboard, Qt::LeftButton);

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text(), password);
        // The copy also carries this format with the value "secret", which clipboard managers that
        // read it use to keep the text out of their history.
        EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
        EXPECT_TRUE(form.LabelPWhint->isVisible());
        EXPECT_EQ(form.LabelPWhint->text(), QStringLiteral("A jelszó vágólapra másolva"));

        QTest::mouseClick(form.ImageClipboard, Qt::LeftButton); // a second copy does not restart the timer
        EXPECT_TRUE(form.TimerMain->isActive());
        // Calls the tick's slot by hand instead of waiting four seconds.
        form.TimerMainTimer();
        EXPECT_FALSE(form.LabelPWhint->isVisible());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), password); // the tick leaves the clipboard alone
    }
}

TEST_F(ProgramTest, ExitEmptiesTheClipboardWhateverItHolds)
{
    OpenWith({MakeEntry(QStringLiteral("egy"), {}, QStringLiteral("titok"))});
    form.show();
    QTest::mouseClick(form.ImageClipboard, Qt::LeftButton);
    // Text copied after the password is cleared too, so exit empties the clipboard without
    // comparing it to the password.
    QGuiApplication::clipboard()->setText(QStringLiteral("utána másolt szöveg"));
    form.Kilepes->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ProgramTest, JumpOpensTheAddressWithHttpInFrontUnlessItStartsWithHttp)
{
    struct TCase
    {
        QString Url;
        QString Opened; // empty: nothing opened
    };
    const TCase cases[] = {
        {QStringLiteral("https://bank.hu/belépés"), QStringLiteral("https://bank.hu/belépés")},
        {QStringLiteral("HTTP://BANK.HU"), QStringLiteral("HTTP://BANK.HU")},
        {QStringLiteral("HtTp://bank.hu"), QStringLiteral("HtTp://bank.hu")},
        {QStringLiteral("www.bank.hu"), QStringLiteral("http://www.bank.hu")},
        {QStringLiteral("ftp://tár.hu"), QStringLiteral("http://ftp://tár.hu")},
        {QStringLiteral("httpbank.hu"), QStringLiteral("httpbank.hu")},
        {QStringLiteral("htt"), QStringLiteral("http://htt")},
        {QStringLiteral("ab"), QStringLiteral("http://ab")},
        {QString::fromUtf8("\xc4\xb0ttp.hu"), QString::fromUtf8("http://\xc4\xb0ttp.hu")}, // only ASCII letters fold
        {QString(), QString()},
    };
    std::vector<TEntry> entries;
    for (const TCase& c : cases)
        entries.push_back(MakeEntry(QStringLiteral("név %1").arg(entries.size()), c.Url));
    OpenWith(entries);
    for (int i = 0; i < int(entries.size()); ++i) {
        SCOPED_TRACE(cases[i].Url.toStdString());
        services.OpenedUrls.clear();
        form.ComboBox1->setCurrentIndex(i);
        // Shows the entry at index i before the jump, so the address used is that case's.
        form.ShowChosenEntry();
        form.UgrasAzOldalra->trigger();
        EXPECT_EQ(services.OpenedUrls, cases[i].Opened.isEmpty() ? QStringList() : QStringList{cases[i].Opened});
    }
}

TEST_F(ProgramTest, JumpWithNoEntryShownOpensNothing)
{
    OpenWith({});
    // Calls the slot itself, not the action, so the check holds whatever the action's enabled
    // state.
    form.UgrasAzOldalraClick();
    EXPECT_TRUE(services.OpenedUrls.isEmpty());
}

TEST_F(ProgramTest, HomePageOpensTheProgramsHttpAddress)
{
    // No database is open; the home page command needs none.
    form.Honlap->trigger();
    ASSERT_EQ(services.OpenedUrls.size(), 1);
    EXPECT_EQ(services.OpenedUrls[0], AppInfo::HomePage());
    EXPECT_TRUE(services.OpenedUrls[0].startsWith(QStringLiteral("http://")));
}

// The notice timer as wired in the window: its own tick hides the notice, and a second copy leaves the
// countdown where it was instead of starting it again.
TEST_F(ProgramTest, TheRunningTimersTickHidesTheNoticeAndASecondCopyDoesNotRestartIt)
{
    form.show();
    OpenWith({MakeEntry(QStringLiteral("egy"), {}, QStringLiteral("titok"))});
    const int interval = form.TimerMain->interval();
    ASSERT_TRUE(form.TimerMain->isActive());
    QTest::mouseClick(form.ImageClipboard, Qt::LeftButton);
    // Waits, at most two intervals, until more than 100 ms have run off the countdown, so a
    // restart by the second copy would show as a larger remaining time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.TimerMain->remainingTime() < interval - 100; }, 2 * interval));
    const int before = form.TimerMain->remainingTime();
    QTest::mouseClick(form.ImageClipboard, Qt::LeftButton);
    EXPECT_LE(form.TimerMain->remainingTime(), before);
    ASSERT_TRUE(form.LabelPWhint->isVisible());

    // Emits the timer's signal as a tick would, so the slot wired to it runs; the timer keeps
    // running afterwards.
    QMetaObject::invokeMethod(form.TimerMain, "timeout");
    EXPECT_FALSE(form.LabelPWhint->isVisible());
    EXPECT_TRUE(form.TimerMain->isActive());
}
