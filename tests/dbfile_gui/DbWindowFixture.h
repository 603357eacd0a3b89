#pragma once

#include "dbfile/DbTestSupport.h"
#include "dbfile/dbpass_form.h"
#include "platform/LabeledEdit.h"
#include "support/ProgramFixture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <optional>

// Types `text` key by key; unlike QTest::keyClicks, letters outside ASCII too.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The program with its main window shown, and a folder for its files.
class DbWindowTest : public ProgramTest
{
protected:
    DbWindowTest() { form.show(); }
    ~DbWindowTest() override { windows.reset(); } // the windows close before their folder goes

    QString Path(const QString& name) const { return Dir.filePath(name); }

    // A database file as the program writes it.
    void WriteDatabase(const QString& path, const QString& password, const QList<TEntry>& entries)
    {
        TEntryTable table;
        Fill(table, entries);
        const TOutcome saved = SaveDatabaseFile(OwnCodec, password, table, path);
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
    }

    // The records of the file when `password` opens it.
    std::optional<QList<TEntry>> ReadDatabase(const QString& path, const QString& password)
    {
        QByteArray verification;
        QByteArrayList lines;
        TEntryTable table;
        if (!ReadDatabaseFile(path, verification, lines) || !CheckDatabasePassword(OwnCodec, password, verification) ||
            !LoadEntryBlock(OwnCodec, password, lines, table))
            return std::nullopt;
        return Records(table);
    }

    // "Megnyitás" with the open dialog answering `path`.
    void OpenThroughMenu(const QString& path)
    {
        services.FileAnswers.push_back(path);
        form.Megnyitas->trigger();
    }

    // Types into the prompt's field and presses Enter, as a user answers it.
    void AnswerPrompt(const QString& password)
    {
        Tdbpassform& prompt = *windows->dbpassform;
        TypeText(prompt.LabeledEditPass, password);
        QTest::keyClick(prompt.LabeledEditPass, Qt::Key_Return);
    }

    // Opens `path` with its password through the menu and the prompt.
    void Open(const QString& path, const QString& password)
    {
        OpenThroughMenu(path);
        AnswerPrompt(password);
        ASSERT_TRUE(form.Database().State().IsOpen());
    }

    // An add, edit or delete has happened: the table is re-sorted and marked unsaved.
    void MarkUnsaved()
    {
        form.SortEntries(form.Database().Entries().EntryCount > 0 ? form.Database().Entries()[1].Name : QString());
        ASSERT_EQ(form.Database().State().DbSaved, 0);
    }

    QPoint MainAt(int left, int top) const { return form.pos() + QPoint(left, top); }
    bool CaptionBold() const { return form.GroupBoxMain->font().bold(); }

    QTemporaryDir Dir;
    TCodec OwnCodec;
};

inline const QString Password = QString::fromUtf8("Titkos jelszó");

inline const QList<TEntry> ThreeEntries = {
    Entry("Ügyfélkapu", "https://ugyfelkapu.gov.hu", "kovács.éva", "ÁrvíztűrőTükörfúrógép", "eva@példa.hu", "ősz"),
    Entry("bank", "bank.hu", "eva", "b4nk", "eva@bank.hu", ""),
    Entry("Posta", "posta.hu", "e.k", "p", "", "csomag"),
};
