#include "DialogsFixture.h"
#include "support/DatabaseTestAccess.h"

#include "dbfile/NewDBandPass.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/MailMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {
TEntry WithAddresses(const char* name, const char* userName, const char* password, const char* email,
                     const char* comment)
{
    return {QString::fromUtf8(name),     {},
            QString::fromUtf8(userName), QString::fromUtf8(password),
            QString::fromUtf8(email),    QString::fromUtf8(comment)};
}

std::vector<TEntry> EntriesWithAddresses()
{
    return {
        WithAddresses("bolt", "Anna@Mail.hu", "", "anna@mail.hu", "nem cím"),
        WithAddresses("posta", "", "", "ZOLI@x.hu", "bela@x.hu"),
        WithAddresses("tár", "", "cecil@x.hu", "zoli@x.hu", ""),
    };
}

// Right mouse button on a field, as the user opens its context menu.
void RightClick(QWidget* field)
{
    const QPoint inside(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &event);
}

void ChooseItem(QMenu* menu, const QString& address)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == address) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << address.toStdString();
}
} // namespace

TEST(LooksLikeEmail, AcceptsOnlyTheAddressShape)
{
    const std::pair<const char*, bool> cases[] = {
        {"anna@mail.hu", true},     {"@.a", true}, // nothing needed before the '@' or between it and the dot
        {"a-b_c.d@mail.hu-", true}, {"ab..cd@ef..gh", true},
        {"anna@mailhu", false},     {"anna.mail.hu", false},
        {"anna@mail@x.hu", false},  {"anna@mail.hu.", false},
        {"anna@mail.hu ", false},   {"ánna@mail.hu", false},
        {"anna+1@mail.hu", false},  {"", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LooksLikeEmail(QString::fromUtf8(text)), expected) << text;
}

TEST_F(DialogsTest, TheMenuOffersEveryStoredAddressOnceSortedWithoutRegardToCase)
{
    OpenWith(EntriesWithAddresses());
    // Spelled as first met: the user name before the e-mail of one entry, the lower entry before a higher.
    EXPECT_EQ(form.MailMenu().Addresses(), (QStringList{"Anna@Mail.hu", "bela@x.hu", "cecil@x.hu", "ZOLI@x.hu"}));
    EXPECT_TRUE(form.MailMenu().actions().isEmpty()); // items are made when the menu shows

    form.BejegyzesSzerkeszteseClick(); // the first entry's addresses change
    edit.LabeledEditName->setText(QStringLiteral("anna"));
    edit.LabeledEditEmail->setText(QStringLiteral("anna@uj.hu"));
    QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
    EXPECT_EQ(form.MailMenu().Addresses(), (QStringList{"anna@uj.hu", "bela@x.hu", "cecil@x.hu", "ZOLI@x.hu"}));
}

TEST_F(DialogsTest, AChosenAddressReplacesTheEmailFieldItWasOpenedFrom)
{
    OpenWith(EntriesWithAddresses());
    struct Case
    {
        std::function<void()> command;
        QDialog* dialog;
        TLabeledEdit* email;
        TMailTarget target;
    };
    const Case cases[] = {
        {[&] { form.BejegyzesHozzadasaClick(); }, &add, add.LabeledEditEmail, TMailTarget::ItemAddEmail},
        {[&] { form.BejegyzesSzerkeszteseClick(); }, &edit, edit.LabeledEditEmail, TMailTarget::ItemEditEmail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        c.command();
        c.email->setText(QStringLiteral("régi szöveg"));
        RightClick(c.email);
        ASSERT_TRUE(form.MailMenu().isVisible());
        EXPECT_EQ(form.MailMenu().Target(), c.target);
        EXPECT_EQ(form.MailMenu().actions().size(), 4);

        ChooseItem(&form.MailMenu(), QStringLiteral("cecil@x.hu"));
        EXPECT_FALSE(form.MailMenu().isVisible());
        EXPECT_EQ(c.email->text(), QStringLiteral("cecil@x.hu"));
        EXPECT_EQ(form.MailMenu().Target(), TMailTarget::None);
        c.dialog->close();
    }
}

TEST_F(DialogsTest, MailInsertFillsTheFieldOfTheTargetCode)
{
    OpenWith(EntriesWithAddresses());
    form.BejegyzesSzerkeszteseClick();
    QAction second;
    second.setData(1); // "bela@x.hu"
    struct Case
    {
        TMailTarget target;
        QLineEdit* field;
    };
    const Case cases[] = {
        {TMailTarget::ItemAddEmail, add.LabeledEditEmail},
        {TMailTarget::ItemEditEmail, edit.LabeledEditEmail},
        {TMailTarget::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        QLineEdit* fields[] = {add.LabeledEditName, add.LabeledEditEmail, edit.LabeledEditName, edit.LabeledEditEmail};
        for (QLineEdit* field : fields)
            field->setText(QStringLiteral("előtte"));
        form.MailMenu().PopupAt(QPoint(), c.target);
        form.MailMenu().close();
        form.MailInsert(&second);
        for (QLineEdit* field : fields)
            EXPECT_EQ(field->text(), field == c.field ? QStringLiteral("bela@x.hu") : QStringLiteral("előtte"));
        EXPECT_EQ(form.MailMenu().Target(), TMailTarget::None);
    }
}

TEST_F(DialogsTest, OnlyTheEmailFieldOffersTheSuggestions)
{
    OpenWith(EntriesWithAddresses());
    form.BejegyzesHozzadasaClick();
    QTest::keyClicks(add.LabeledEditName, QStringLiteral("x"));
    EXPECT_EQ(form.MailMenu().Target(), TMailTarget::None);                      // only the e-mail field aims the menu
    EXPECT_EQ(add.LabeledEditName->contextMenuPolicy(), Qt::DefaultContextMenu); // its own edit menu stays
    EXPECT_EQ(add.LabeledEditEmail->contextMenuPolicy(), Qt::CustomContextMenu);
    add.close();

    TDatabaseTestAccess::Entries(form.Database()).Clear();
    OpenWith({MakeEntry(QStringLiteral("cím nélkül"))}); // its e-mail is "cím nélkül@example.com": no address
    EXPECT_TRUE(form.MailMenu().Addresses().isEmpty());
    form.BejegyzesHozzadasaClick();
    RightClick(add.LabeledEditEmail);
    EXPECT_FALSE(form.MailMenu().isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // and no other menu either
}

namespace {
// The captions of the menu as the add dialog's e-mail field opens it; none when it does not open.
QStringList OfferedInAddDialog(TForm1& form, TItemAdd& add)
{
    form.BejegyzesHozzadasaClick();
    RightClick(add.LabeledEditEmail);
    QStringList captions;
    if (form.MailMenu().isVisible()) {
        for (const QAction* item : form.MailMenu().actions())
            captions << item->text();
        form.MailMenu().close();
    }
    add.close();
    return captions;
}

// A database file with `entries` under `password`, written as the program writes it.
void WriteDatabaseFile(const QString& path, const QString& password, const std::vector<TEntry>& entries)
{
    TDatabase database;
    database.New(password);
    for (const TEntry& entry : entries)
        TDatabaseTestAccess::Entries(database).Append(entry);
    const TWriteOutcome saved = database.SaveAs(path);
    ASSERT_TRUE(saved) << saved.Reason().toStdString();
}
} // namespace

// The menu offers the addresses of the table shown and nothing else: once the window's commands empty or
// replace the table, the closed database's addresses are gone, and the menu's copy of a password that looked
// like an address reads zeros for whoever still shares it.
TEST_F(DialogsTest, TheMenuOffersOnlyTheAddressesOfTheDatabaseShown)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("elso.tvx"));
    const QString other = folder.filePath(QStringLiteral("masik.tvx"));
    const QString created = folder.filePath(QStringLiteral("uj.tvx"));
    const QString notDatabase = folder.filePath(QStringLiteral("level.tvx"));
    WriteDatabaseFile(first, QStringLiteral("első"), EntriesWithAddresses()); // "cecil@x.hu" is a password
    WriteDatabaseFile(other, QStringLiteral("másik"), {WithAddresses("bolt", "", "", "dora@y.hu", "")});
    QFile letter(notDatabase);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly) && letter.write("Kedves Anna!\r\n") > 0);
    letter.close();

    const auto open = [&](const QString& path, const QString& password) {
        services.FileAnswers.push_back(path);
        form.Megnyitas->trigger();
        windows->dbpassform->LabeledEditPass->setText(password);
        windows->dbpassform->ButtonOkClick();
    };
    const auto startNew = [&] {
        form.UjAdatbazis->trigger();
        windows->NewDB->LabeledEditPass1->setText(QStringLiteral("új jelszó"));
        windows->NewDB->LabeledEditPass2->setText(QStringLiteral("új jelszó"));
        services.FileAnswers.push_back(created);
        windows->NewDB->OKButtonClick();
    };
    const auto openOther = [&] { open(other, QStringLiteral("másik")); };
    const QStringList otherOffers = {QStringLiteral("dora@y.hu")};
    const struct
    {
        const char* What;
        std::function<void()> Command;
        QStringList Offered;
    } cases[] = {
        {"Bezárás", [&] { form.Bezaras->trigger(); }, {}},
        {"Bezárás, then Új adatbázis",
         [&] {
             form.Bezaras->trigger();
             startNew();
         },
         {}},
        {"Új adatbázis", startNew, {}},
        {"Bezárás, then Megnyitás of another file",
         [&] {
             form.Bezaras->trigger();
             openOther();
         },
         otherOffers},
        {"Megnyitás of another file", openOther, otherOffers},
        {"Megnyitás given up at the password",
         [&] {
             services.FileAnswers.push_back(other);
             form.Megnyitas->trigger();
             windows->dbpassform->ButtonMegseClick();
         },
         {}},
        {"Megnyitás of a file that is no database",
         [&] {
             services.FileAnswers.push_back(notDatabase);
             form.Megnyitas->trigger();
         },
         {}},
    };
    for (const auto& c : cases) {
        for (const bool shownBefore : {true, false}) {
            SCOPED_TRACE(std::string(c.What) + (shownBefore ? ", the menu shown before" : ""));
            open(first, QStringLiteral("első"));
            ASSERT_EQ(form.Database().Entries().EntryCount, 3);
            QStringList kept; // shares the menu's texts
            if (shownBefore) {
                ASSERT_EQ(OfferedInAddDialog(form, add),
                          (QStringList{"Anna@Mail.hu", "bela@x.hu", "cecil@x.hu", "ZOLI@x.hu"}));
                kept = form.MailMenu().Addresses();
            }

            c.Command();
            EXPECT_EQ(form.MailMenu().Addresses(), c.Offered);
            if (form.Database().IsOpen()) {
                EXPECT_EQ(OfferedInAddDialog(form, add), c.Offered);
            }
            if (shownBefore) {
                EXPECT_EQ(kept[2], QString(kept[2].size(), QChar(0))); // was "cecil@x.hu"
            }

            windows->dbpassform->close();
            form.Bezaras->trigger();
            QFile::remove(created);
        }
    }
}

// The menu's copy of a password that looks like an address is wiped when the menu is set anew: whoever
// still shares it reads zeros.
TEST_F(DialogsTest, TheMenuWipesItsCopyOfAPasswordWhenItLetsItGo)
{
    OpenWith(EntriesWithAddresses());
    const QStringList offered = form.MailMenu().Addresses(); // shares the menu's texts
    ASSERT_EQ(offered.size(), 4);
    ASSERT_EQ(offered[2], QStringLiteral("cecil@x.hu")); // a password
    TDatabaseTestAccess::Entries(form.Database()).Clear();
    OpenWith(EntriesWithAddresses());
    EXPECT_EQ(offered[2], QString(offered[2].size(), QChar(0)));
}

// An address chosen from another entry's password is the field's own: deleting that entry, whose password
// the table wipes, leaves it.
TEST_F(DialogsTest, AnAddressTakenFromAPasswordStaysWhenThatEntryGoes)
{
    OpenWith(EntriesWithAddresses());
    Choose(0); // "bolt"
    form.BejegyzesSzerkeszteseClick();
    RightClick(edit.LabeledEditEmail);
    ChooseItem(&form.MailMenu(), QStringLiteral("cecil@x.hu")); // the password of "tár"
    QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
    const TEntryTable& table = form.Database().Entries();
    ASSERT_EQ(table.FindName(QStringLiteral("bolt")), 1);
    EXPECT_EQ(table[1].Email, QStringLiteral("cecil@x.hu"));

    Choose(table.FindName(QStringLiteral("tár")) - 1);
    form.BejegyzesTorleseClick();
    QTest::mouseClick(erase.OKBtn, Qt::LeftButton);
    ASSERT_EQ(table.FindName(QStringLiteral("tár")), 0);
    EXPECT_EQ(table[table.FindName(QStringLiteral("bolt"))].Email, QStringLiteral("cecil@x.hu"));
}
