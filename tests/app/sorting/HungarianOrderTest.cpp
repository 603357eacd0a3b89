// Names sort in the user's language. In Hungarian "cs" is a letter of its own after "c" (so "cz" comes
// first) and "ö" one between "o" and "p"; a sort that ignored the locale would put "csiga" first and
// "öböl" before "ostor".
#include "support/ProgramFixture.h"

#include "platform/SortableComboBox.h"

#include <QLocale>

TEST_F(ProgramTest, NamesSortInTheUsersLanguageInTheListAndTheTableAlike)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::Hungarian)
        << "runs in a Hungarian locale (LC_ALL=hu_HU.UTF-8, which the test set-up makes)";
    std::vector<TEntry> entries;
    for (const char* name : {"pálma", "Ödön", "öböl", "Csiga", "czakó", "cukor", "ostor"})
        entries.push_back(MakeEntry(QString::fromUtf8(name)));
    OpenWith(entries);

    form.SortEntries(QStringLiteral("ostor"));

    QStringList hungarian;
    for (const char* name : {"cukor", "czakó", "Csiga", "ostor", "öböl", "Ödön", "pálma"})
        hungarian << QString::fromUtf8(name);
    EXPECT_EQ(form.ComboBox1->Items(), hungarian);
    EXPECT_EQ(form.Database().Entries().Names(), hungarian);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("ostor"));
}
