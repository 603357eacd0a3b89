#include "DialogsFixture.h"
#include "support/DatabaseTestAccess.h"

#include "dbfile/NewDBandPass.h"
#include "dialogs/MailMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>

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

// Emptying the table (a new database, a close) leaves the menu as it was last built; the table wipes the
// passwords it lets go, and an address kept in one is still offered, chosen and stored whole.
TEST_F(DialogsTest, AfterNewAndCloseTheMenuOffersItsAddressesWhole)
{
    const QStringList offered = {"Anna@Mail.hu", "bela@x.hu", "cecil@x.hu", "ZOLI@x.hu"}; // "cecil" is a password
    const auto startNew = [&] {
        TNewDB& dialog = *windows->NewDB;
        dialog.LabeledEditPass1->setText(QStringLiteral("új jelszó"));
        dialog.LabeledEditPass2->setText(QStringLiteral("új jelszó"));
        dialog.OKButtonClick(); // the save dialog that follows is cancelled: a new database without a file
    };
    const auto closeThenNew = [&] {
        form.BezarasClick();
        startNew();
    };
    struct Case
    {
        const char* what;
        std::function<void()> empty;
        bool shownBefore; // the menu's list made before the table empties, or only when shown after
    };
    const Case cases[] = {
        {"new", startNew, true},
        {"close, then new", closeThenNew, true},
        {"new, the menu not shown before", startNew, false},
        {"close, then new, the menu not shown before", closeThenNew, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.Database().DiscardChanges(); // the entry added in the case before goes without a question
        TDatabaseTestAccess::Entries(form.Database()).Clear();
        OpenWith(EntriesWithAddresses());
        if (c.shownBefore) {
            form.BejegyzesHozzadasaClick();
            RightClick(add.LabeledEditEmail);
            form.MailMenu().close();
            add.close();
        }
        c.empty();
        ASSERT_EQ(form.Database().Entries().EntryCount, 0);

        form.BejegyzesHozzadasaClick();
        RightClick(add.LabeledEditEmail);
        QStringList captions;
        for (const QAction* item : form.MailMenu().actions())
            captions << item->text();
        EXPECT_EQ(captions, offered);
        ChooseItem(&form.MailMenu(), QStringLiteral("cecil@x.hu"));
        EXPECT_EQ(add.LabeledEditEmail->text(), QStringLiteral("cecil@x.hu"));
        add.LabeledEditPageName->setText(QStringLiteral("új"));
        QTest::mouseClick(add.OKBtn, Qt::LeftButton);
        ASSERT_EQ(form.Database().Entries().EntryCount, 1);
        EXPECT_EQ(form.Database().Entries()[1].Email, QStringLiteral("cecil@x.hu"));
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
