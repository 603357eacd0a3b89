// Damage in a database file is seen, not only a cut, and a damaged file never replaces the ".bak" copy of
// an earlier open; every file the program writes, or a tool converts whole, opens without a false alarm.
// Each file goes through the database object's own open: read, password, load and the backup writer.
#include "database/Database.h"
#include "support/DatabaseTestAccess.h"

#include "dbfile/DbTestSupport.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {
using namespace Qt::Literals::StringLiterals;

const QString Password = u"Titkos jelszó"_s;

// Short entries, with accents and empty fields: every cut of the file is opened, so its size counts twice.
QList<TEntry> ManyEntries(int count)
{
    QList<TEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        entries.append({u"Oldal "_s + n, u"o"_s + n + u".hu"_s, u"éva"_s, u"Jx%1!"_s.arg(i * 7919 % 10007),
                        i % 3 ? QString() : u"e"_s + n + u"@p.hu"_s, i % 4 ? QString() : u"ősz"_s});
    }
    return entries;
}

// Entries as people keep them: accented Hungarian names, a user name, passwords of 10 to 29 characters, an
// e-mail address on two thirds of them and a comment on one fifth.
QList<TEntry> RealisticEntries(int count)
{
    const QStringList words = {u"Árvíztűrő"_s, u"Ügyfélkapu"_s,   u"Őszi"_s,      u"Kéményseprő"_s,
                               u"Bútorbolt"_s, u"Gyógyszertár"_s, u"Könyvtár"_s,  u"Szépségszalon"_s,
                               u"Műhely"_s,    u"Állatorvos"_s,   u"Étterem"_s,   u"Úszóklub"_s,
                               u"Fővárosi"_s,  u"Kölcsönző"_s,    u"Nyírfa"_s,    u"Posta"_s,
                               u"Bank"_s,      u"Tűzoltó"_s,      u"Egyesület"_s, u"Webáruház"_s};
    const QStringList users = {u"kovacs.eva"_s,    u"szabo.odon"_s,  u"toth.julia"_s,    u"nagy.ferenc"_s,
                               u"horvath.agnes"_s, u"varga.gyozo"_s, u"kiss.erzsebet"_s, u"molnar.gabor"_s};
    const QStringList comments = {u"Régi jelszó: ne használd újra."_s, u"A kártya lejár jövő őszig."_s,
                                  u"Ügyfélszám a szerződés hátoldalán."_s, u"Két lépcsős azonosítás a telefonon."_s};
    const QString passwordCharacters = u"abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#%&*+-.?@_"_s;
    QRandomGenerator random(1848);
    const auto any = [&random](const QStringList& list) { return list[random.bounded(int(list.size()))]; };
    QList<TEntry> entries;
    for (int i = 0; i < count; ++i) {
        QString name = any(words);
        for (int more = random.bounded(3); more > 0; --more)
            name += u' ' + any(words).toLower();
        const QString user = any(users);
        QString password;
        for (int length = 10 + random.bounded(20); password.size() < length;)
            password += passwordCharacters[random.bounded(int(passwordCharacters.size()))];
        const QString host = u"oldal"_s + QString::number(i);
        entries.append({name, u"https://www."_s + host + u".hu/belepes"_s, user, password,
                        i % 3 ? user + u"@"_s + host + u".hu"_s : QString(), i % 5 ? QString() : any(comments)});
    }
    return entries;
}

// The records as the reader reads them from a record text the writer would not make.
QList<TEntry> ParsedRecords(const QString& recordText)
{
    QList<TEntry> records;
    EXPECT_TRUE(ParseRecordText(recordText, records));
    return records;
}

QByteArray SavedBytes(TCodec& codec, const QList<TEntry>& entries)
{
    TEntryTable table;
    Fill(table, entries);
    return BuildDatabaseBytes(codec, Password, table);
}

// How an open ended, as the user sees it.
enum class TSeen
{
    Refused,       // "Nem érvényes adatbázis fájl!"
    WrongPassword, // "Hibás jelszó"
    Damaged,       // opened with what could be read, and said so
    Loaded         // opened with no word
};

const char* SeenName(TSeen seen)
{
    switch (seen) {
    case TSeen::Refused:
        return "refused";
    case TSeen::WrongPassword:
        return "wrong password";
    case TSeen::Damaged:
        return "damaged";
    case TSeen::Loaded:
        break;
    }
    return "loaded";
}

// Puts "#" where a "/" starts a group of four: the lenient decoding reads both as 63 there, so the bytes
// stay the same and only the alphabet can tell.
void ForeignCharacterReadAsBefore(std::u16string& base64)
{
    for (std::size_t i = 0; i < base64.size(); i += 4)
        if (base64[i] == u'/') {
            base64[i] = u'#';
            return;
        }
    ADD_FAILURE() << "no group starts with /";
}

class DamageTest : public testing::Test
{
protected:
    // Writes `bytes` as the database, with the copy of an earlier open beside it, and opens it with the
    // steps of "Megnyitás". BackupReplaced then tells whether the copy was replaced.
    TSeen Open(const QByteArray& bytes, const QString& password = Password)
    {
        // New files rather than truncated ones, which some file systems flush to disk at once.
        QFile::remove(DbPath);
        WriteBytes(DbPath, bytes);
        if (BackupReplaced) {
            QFile::remove(BackupPath);
            WriteBytes(BackupPath, EarlierCopy);
            BackupReplaced = false;
        }
        db.Close();
        if (!db.ReadFile(DbPath))
            return TSeen::Refused;
        if (!db.CheckPassword(password)) {
            db.CancelOpen();
            return TSeen::WrongPassword;
        }
        const TLoadResult result = db.Load(password);
        TDatabaseTestAccess::WaitForBackups(db);
        if (!result)
            return TSeen::Refused;
        BackupReplaced = ReadBytes(BackupPath) != EarlierCopy;
        return result.Value().Damaged ? TSeen::Damaged : TSeen::Loaded;
    }

    QTemporaryDir Dir;
    const QString DbPath = Dir.filePath(u"jelszavak.tvx"_s);
    const QString BackupPath = Dir.filePath(u"jelszavak.bak"_s);
    const QByteArray EarlierCopy = "az előző megnyitás ép másolata";
    bool BackupReplaced = true; // the copy is written before the first open
    TCodec OwnCodec;
    TDatabase db;
};

// Each damage row breaks one rule only, so each rule is seen on its own; the rows above them are files the
// program writes, or a tool converts whole, and open with no word.
TEST_F(DamageTest, WellFormedFilesOpenQuietlyAndEachKindOfDamageIsSeen)
{
    const QList<TEntry> entries = ManyEntries(200);
    const QByteArray saved = SavedBytes(OwnCodec, entries);
    const qsizetype verificationEnd = saved.indexOf("\r\n", 12);
    const QString text = QString::fromLatin1(saved);
    const QString recordText = [&] {
        TEntryTable table;
        Fill(table, entries);
        return BuildRecordText(table);
    }();
    const auto withLayerChanged = [&](int changedLayer, const std::function<void(std::u16string&)>& change) {
        return FileWithRecordText(OwnCodec, Password, recordText, [&](int layer, std::u16string& base64) {
            if (layer == changedLayer)
                change(base64);
        });
    };
    QString splitRecord = recordText;
    splitRecord[splitRecord.indexOf(u' ')] = u'\n';
    const QString mergedRecords = QString(recordText).replace(recordText.indexOf(u"\r\n"_s), 2, u"x"_s);
    const QString textAfterRecord = QString(recordText).replace(recordText.indexOf(u"\r\n"_s), 1, u"x"_s);
    const auto appendPartialGroup = [](std::u16string& base64) { base64 += u"QQ"; };
    const auto prependPaddingGroup = [](std::u16string& base64) { base64.insert(0, u"===="); };
    const QList<TEntry> fullTable = ManyEntries(MaxEntries);
    const struct
    {
        const char* what;
        QByteArray bytes;
        TSeen seen;
        QList<TEntry> entries;
        QString password = Password;
    } cases[] = {
        {"as written", saved, TSeen::Loaded, entries},
        {"LF only", QByteArray(saved).replace("\r\n", "\n"), TSeen::Loaded, entries},
        {"CR only", QByteArray(saved).replace("\r\n", "\r"), TSeen::Loaded, entries},
        {"UTF-8 mark", "\xEF\xBB\xBF" + saved, TSeen::Loaded, entries},
        {"UTF-16 LE mark", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text),
         TSeen::Loaded, entries},
        {"UTF-16 BE mark", QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text),
         TSeen::Loaded, entries},
        {"trailing empty lines", saved + "\r\n\r\n", TSeen::Loaded, entries},
        {"trailing empty lines, LF only", QByteArray(saved).replace("\r\n", "\n") + "\n\n", TSeen::Loaded, entries},
        {"empty database", SavedBytes(OwnCodec, {}), TSeen::Loaded, {}},
        {"golden file", ReadBytes(TV_TEST_DATA "/db_golden.tvx"), TSeen::Loaded, GoldenEntries(), GoldenPassword},
        {"10000 entries", SavedBytes(OwnCodec, fullTable), TSeen::Loaded, fullTable},

        {"no line break after the last line", saved.chopped(2), TSeen::Damaged, entries},
        {"the last line ends in CR, the others in CR LF", saved.chopped(1), TSeen::Damaged, entries},
        {"line 2 ends in LF, the others in CR LF", QByteArray(saved).replace(verificationEnd, 2, "\n"), TSeen::Damaged,
         entries},
        {"a foreign character in layer 1", withLayerChanged(1, ForeignCharacterReadAsBefore), TSeen::Damaged, entries},
        {"a foreign character in layer 2", withLayerChanged(2, ForeignCharacterReadAsBefore), TSeen::Damaged, entries},
        {"a foreign character in layer 3", withLayerChanged(3, ForeignCharacterReadAsBefore), TSeen::Damaged, entries},
        {"layer 2 ends in a partial group", withLayerChanged(2, appendPartialGroup), TSeen::Damaged, entries},
        {"layer 2 starts with a group of padding", withLayerChanged(2, prependPaddingGroup), TSeen::Damaged, entries},
        {"records not ended by CR LF", FileWithRecordText(OwnCodec, Password, recordText.chopped(2)), TSeen::Damaged,
         entries},
        {"separators not a multiple of six", FileWithRecordText(OwnCodec, Password, recordText + u"x»\r\n"_s),
         TSeen::Damaged, entries + QList<TEntry>{Entry("x")}},
        // One character into a line break or out of one keeps the separators a multiple of six.
        {"a record split in two", FileWithRecordText(OwnCodec, Password, splitRecord), TSeen::Damaged,
         ParsedRecords(splitRecord)},
        {"two records merged", FileWithRecordText(OwnCodec, Password, mergedRecords), TSeen::Damaged,
         ParsedRecords(mergedRecords)},
        {"text after a record's sixth separator", FileWithRecordText(OwnCodec, Password, textAfterRecord),
         TSeen::Damaged, entries},
        {"a line after the entry line", saved + "QUJD\r\n", TSeen::Damaged, entries},
        {"an entry line too short to hold a text", SavedBytes(OwnCodec, {}) + "QUJD\r\n", TSeen::Damaged, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(SeenName(Open(c.bytes, c.password)), SeenName(c.seen));
        EXPECT_EQ(Records(db.Entries()), c.entries);
        // A whole file replaces the copy of the last open; a damaged or an empty one leaves it.
        EXPECT_EQ(BackupReplaced, c.seen == TSeen::Loaded && !c.entries.isEmpty());
        if (BackupReplaced) {
            EXPECT_EQ(ReadBytes(BackupPath), c.bytes);
        }
    }
}

// Every cut of a 200-entry file: each but one is refused, fails the password check or is seen as damaged.
TEST_F(DamageTest, CutsAreSeen)
{
    const QList<TEntry> entries = ManyEntries(200);
    const QByteArray whole = SavedBytes(OwnCodec, entries);
    const qsizetype entryLine = whole.indexOf("\r\n", 12) + 2;
    std::map<TSeen, int> cuts;
    QList<qsizetype> unseenCuts;
    int cutsReplacingTheCopy = 0;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const TSeen seen = Open(whole.left(cut));
        ++cuts[seen];
        if (seen == TSeen::Loaded)
            unseenCuts.append(cut);
        else if (BackupReplaced)
            ++cutsReplacingTheCopy;
    }
    // The one cut that leaves a whole file: right after the line break of line 2, an empty database.
    EXPECT_EQ(unseenCuts, QList<qsizetype>{entryLine});
    EXPECT_EQ(cutsReplacingTheCopy, 0);
    const double cutsSeen = 100.0 * (whole.size() - unseenCuts.size()) / whole.size();
    RecordProperty("cuts", static_cast<int>(whole.size()));
    RecordProperty("cuts_seen_percent", QString::number(cutsSeen, 'f', 2).toStdString());
    std::printf("%lld cuts: %d refused, %d wrong password, %d damaged, %lld unseen (%.2f %% seen)\n",
                static_cast<long long>(whole.size()), cuts[TSeen::Refused], cuts[TSeen::WrongPassword],
                cuts[TSeen::Damaged], static_cast<long long>(unseenCuts.size()), cutsSeen);
}

// Characters of the entry line changed into other Base64 characters, in the short entries above and in
// realistic ones. Without an integrity check in the format a change can stay unseen where it turns a field's
// text into another text within the alphabet at every layer; the share seen of the changes that alter the
// entries is measured and printed for each set.
TEST_F(DamageTest, ChangedCharactersAreSeen)
{
    const struct
    {
        const char* what;
        const char* property;
        QList<TEntry> entries;
    } sets[] = {
        {"short entries", "short", ManyEntries(200)},
        {"realistic entries", "realistic", RealisticEntries(200)},
    };
    constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr int Changes = 3000;
    for (const auto& set : sets) {
        SCOPED_TRACE(set.what);
        const QByteArray whole = SavedBytes(OwnCodec, set.entries);
        const qsizetype entryLine = whole.indexOf("\r\n", 12) + 2;
        const qsizetype entryLineEnd = whole.size() - 2;
        TEntryTable original;
        Fill(original, set.entries);
        QRandomGenerator random(22);
        int altered = 0;
        int alteredSeen = 0;
        int changesReplacingTheCopy = 0;
        for (int i = 0; i < Changes; ++i) {
            QByteArray changed = whole;
            const qsizetype at = entryLine + random.bounded(entryLineEnd - entryLine);
            do
                changed[at] = Alphabet[random.bounded(64)];
            while (changed[at] == whole[at]);
            const TSeen seen = Open(changed);
            ASSERT_TRUE(seen == TSeen::Damaged || seen == TSeen::Loaded) << at << ": " << SeenName(seen);
            if (seen == TSeen::Damaged && BackupReplaced)
                ++changesReplacingTheCopy;
            if (db.Entries().SameRecords(original))
                continue;
            ++altered;
            alteredSeen += seen == TSeen::Damaged;
        }
        EXPECT_EQ(changesReplacingTheCopy, 0);
        ASSERT_GT(altered, Changes / 2);
        const double changesSeen = 100.0 * alteredSeen / altered;
        RecordProperty(std::string(set.property) + "_changes_altering_entries", altered);
        RecordProperty(std::string(set.property) + "_changes_seen_percent",
                       QString::number(changesSeen, 'f', 1).toStdString());
        std::printf("%s: %d changes, %d altering the entries, %d of these seen (%.1f %%)\n", set.what, Changes, altered,
                    alteredSeen, changesSeen);
        EXPECT_GE(alteredSeen * 100, altered * 85);
    }
}
} // namespace
