// The real desktop seam: file-dialog filters, the overwrite question for the name actually written, and
// addresses handed to the system's opener exactly as built.
#include "platform/PlatformServices.h"

#include "platform/OwnedDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace {
TEST(QtFileFilter, TurnsTheProgramsFilterIntoQtsAndNamesEachPatternOnce)
{
    const std::pair<const char*, const char*> cases[] = {
        {".tvx fájl|*.tvx", ".tvx fájl (*.tvx)"},
        {".txt fájl (*.txt)|*.txt", ".txt fájl (*.txt)"},
        {"Képek|*.png;*.svg|Minden|*", "Képek (*.png *.svg);;Minden (*)"},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(filter)), QString::fromUtf8(expected)) << filter;
}

// Answers the next modal window of type TBox, once it is up, with `answer`; `other`, a window that is up
// already, is left alone.
template <typename TBox> class TModalAnswer
{
public:
    explicit TModalAnswer(std::function<void(TBox&)> answer, const QWidget* other = nullptr)
        : FAnswer(std::move(answer))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, other] {
            auto* box = qobject_cast<TBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box != other) {
                FTimer.stop();
                FAnswer(*box);
            }
        });
        FTimer.start(10);
    }

private:
    std::function<void(TBox&)> FAnswer;
    QTimer FTimer;
};
using TBoxAnswer = TModalAnswer<QMessageBox>;

// The desktop seam with its dialog and its question answered from queues.
class TScriptedDesktop : public TDesktopServices
{
public:
    std::deque<QString> DialogAnswers;
    std::deque<bool> OverwriteAnswers;
    QStringList Questions;
    std::vector<TFileDialogOptions> Dialogs;

protected:
    QString RunSaveDialog(const TFileDialogOptions& options) override
    {
        Dialogs.push_back(options);
        return Take(DialogAnswers, QString());
    }
    bool ConfirmOverwrite(const QString& path) override
    {
        Questions << path;
        return Take(OverwriteAnswers, false);
    }

private:
    template <typename T> static T Take(std::deque<T>& queue, T whenEmpty)
    {
        if (queue.empty())
            return whenEmpty;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

TEST(DesktopSaveDialog, AsksBeforeReplacingTheFileThatIsWrittenDefaultExtensionIncluded)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("jelszavak.tvx"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TFileDialogOptions options;
    options.DefaultSuffix = QStringLiteral("tvx");

    struct Case
    {
        const char* what;
        QString typed;
        std::deque<bool> answers;
        QString result;
        QStringList questions;
    };
    const Case cases[] = {
        {"typed without the extension, replace",
         dir.filePath(QStringLiteral("jelszavak")),
         {true},
         existing,
         {existing}},
        {"typed with the extension, replace", existing, {true}, existing, {existing}},
        {"a new name", dir.filePath(QStringLiteral("uj")), {}, dir.filePath(QStringLiteral("uj.tvx")), {}},
        {"a name with its own extension",
         dir.filePath(QStringLiteral("a.b")),
         {},
         dir.filePath(QStringLiteral("a.b")),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TScriptedDesktop desktop;
        desktop.DialogAnswers = {c.typed};
        desktop.OverwriteAnswers = c.answers;
        EXPECT_EQ(desktop.GetSaveFileName(options), c.result);
        EXPECT_EQ(desktop.Questions, c.questions);
    }

    // "No" brings the dialog back with the typed name; cancelling it then writes nothing.
    TScriptedDesktop desktop;
    desktop.DialogAnswers = {dir.filePath(QStringLiteral("jelszavak"))};
    desktop.OverwriteAnswers = {false};
    EXPECT_TRUE(desktop.GetSaveFileName(options).isEmpty());
    EXPECT_EQ(desktop.Questions, QStringList{existing});
    ASSERT_EQ(desktop.Dialogs.size(), 2u);
    EXPECT_EQ(desktop.Dialogs[1].FileName, QStringLiteral("jelszavak"));
    EXPECT_EQ(QDir(desktop.Dialogs[1].Directory), QDir(dir.path()));
}

// The real question: a modal box naming the whole path; "No" keeps the file.
TEST(DesktopSaveDialog, QuestionNamesTheFileAndNoKeepsIt)
{
    struct TQuestion : TDesktopServices
    {
        using TDesktopServices::ConfirmOverwrite;
    } desktop;
    QString asked;
    const TBoxAnswer answer([&](QMessageBox& box) {
        asked = box.text();
        box.button(QMessageBox::No)->click();
    });
    const QString path = QDir::toNativeSeparators(QDir::temp().filePath(QStringLiteral("jelszavak.tvx")));
    EXPECT_FALSE(desktop.ConfirmOverwrite(path));
    EXPECT_TRUE(asked.contains(path)) << asked.toStdString();
}

// The real two-button question: placed where asked, its text with line breaks, the buttons captioned as
// given; only the first one answers yes, and Esc answers no.
TEST(DesktopQuestion, PlacedWithItsTextsAndOnlyTheFirstButtonSaysYes)
{
    TDesktopServices desktop;
    const QPoint topLeft(160, 220);
    const struct
    {
        const char* What;
        std::function<void(QMessageBox&)> Answer;
        bool Yes;
    } cases[] = {
        {"first button", [](QMessageBox& box) { box.buttons().at(0)->click(); }, true},
        {"second button", [](QMessageBox& box) { box.buttons().at(1)->click(); }, false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QString text;
        QStringList buttons;
        QPoint at;
        const TBoxAnswer answer([&](QMessageBox& box) {
            text = box.text();
            at = box.pos();
            for (const QAbstractButton* button : box.buttons())
                buttons << button->text();
            c.Answer(box);
        });
        EXPECT_EQ(desktop.AskQuestion(QStringLiteral("Első sor\rMásodik sor"), QStringLiteral("&Felülírás"),
                                      QStringLiteral("&Mégse"), topLeft),
                  c.Yes);
        EXPECT_EQ(text, QStringLiteral("Első sor\nMásodik sor"));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Felülírás"), QStringLiteral("&Mégse")}));
        EXPECT_EQ(at, topLeft);
    }
}

// Every box and file dialog stays above the program, as its dialogs do: above the dialog that is up, else
// above the main window, so that a compositor that places windows itself (Wayland) stacks and focuses it.
TEST(DesktopBoxes, StayAboveTheDialogThatIsUpElseAboveTheMainWindow)
{
    struct TDesktop : TDesktopServices
    {
        using TDesktopServices::ConfirmOverwrite;
    };
    QTemporaryDir dir;
    TFileDialogOptions options;
    options.Directory = dir.path();
    const struct
    {
        const char* What;
        std::function<void(TDesktop&)> Show;
    } shows[] = {
        {"message", [](TDesktop& d) { d.ShowMessage(QStringLiteral("Üzenet"), QPoint(40, 40)); }},
        {"centred message", [](TDesktop& d) { d.ShowMessageCentred(QStringLiteral("Üzenet")); }},
        {"question",
         [](TDesktop& d) {
             d.AskQuestion(QStringLiteral("Kérdés"), QStringLiteral("&Igen"), QStringLiteral("&Nem"), {});
         }},
        {"overwrite question", [&](TDesktop& d) { d.ConfirmOverwrite(dir.filePath(QStringLiteral("a.tvx"))); }},
        {"open dialog", [&](TDesktop& d) { d.GetOpenFileName(options); }},
        {"save dialog", [&](TDesktop& d) { d.GetSaveFileName(options); }},
    };
    QWidget mainWindow;
    mainWindow.show();
    QDialog dialog;
    KeepAboveOwner(dialog, mainWindow);
    TDesktop desktop;
    desktop.SetMainWindow(&mainWindow);
    for (const bool dialogUp : {false, true}) {
        dialog.setVisible(dialogUp);
        for (const auto& show : shows) {
            SCOPED_TRACE(std::string(show.What) + (dialogUp ? ", a dialog up" : ""));
            const QWindow* above = nullptr;
            const TModalAnswer<QDialog> answer(
                [&](QDialog& box) {
                    above = box.windowHandle()->transientParent();
                    box.reject();
                },
                &dialog);
            show.Show(desktop);
            EXPECT_EQ(above, dialogUp ? dialog.windowHandle() : mainWindow.windowHandle());
        }
    }
}

#ifndef Q_OS_WIN
// A stand-in opener first on the PATH writes its arguments, one per line, into a file.
class DesktopOpener : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bin.isValid());
        QFile script(Bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        FOldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Bin.path()) + ':' + FOldPath);
    }
    void TearDown() override { qputenv("PATH", FOldPath); }

    // What the opener was given, once it has run; empty when it never ran within the limit.
    QStringList ArgumentsOfOpener()
    {
        const QString argsFile = Bin.filePath(QStringLiteral("xdg-open.args"));
        if (!QTest::qWaitFor([&] { return QFile::exists(argsFile); }, 10000))
            return {};
        QFile file(argsFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast(); // after the last line break
        file.remove();
        return lines;
    }

    QTemporaryDir Bin;
    QByteArray FOldPath;
};

TEST_F(DesktopOpener, GetsTheAddressAsItsOneArgumentUnchanged)
{
    const char* const addresses[] = {"httpbank.hu", "http://ftp://tár.hu", "HTTP://Példa.HU/a b?x=1&y=ő",
                                     "http://ftp//x.hu", "http://titokvar.hu/zarka"};
    for (const char* address : addresses) {
        TDesktopServices desktop;
        desktop.OpenUrl(QString::fromUtf8(address));
        EXPECT_EQ(ArgumentsOfOpener(), QStringList{QString::fromUtf8(address)});
    }
}
#endif
} // namespace
