// Writes the seed corpus of every fuzz target, made by the program's own writers, into the folder given
// as the only argument (fuzz/corpus). Run it again only when a format changes; the nonces make the
// files differ on every run.
#include "cipher/Base64.h"
#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dbfile/DbFormat.h"
#include "settings/Settings.h"
#include "store/AnsiText.h"
#include "textio/TextExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
using namespace Qt::Literals::StringLiterals;

// The fuzz targets read the first byte as the kind of text: a blank (even) for ANSI code page bytes,
// "!" (odd) for UTF-16 code units.
constexpr char AnsiText = ' ';
constexpr char Utf16Text = '!';

QString Root;

void Write(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(Root + u'/' + target);
    QFile file(Root + u'/' + target + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

QByteArray Utf16(const QString& text)
{
    return QByteArray(1, Utf16Text) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype{sizeof(char16_t)});
}

void Fill(TEntryTable& table, const QList<TEntry>& entries)
{
    table.Clear();
    for (const TEntry& e : entries)
        table.Append(e);
}

const QList<TEntry> TwoEntries = {
    {u"Bank"_s, u"https://bank.example"_s, u"kovacs"_s, u"Titok!123"_s, u"kovacs@example.hu"_s, u"PIN a fiókban"_s},
    {u"Árvíztűrő tükörfúrógép"_s, u""_s, u" szóköz "_s, u"őŐűŰ"_s, u""_s, u"€ és ‰"_s},
};

void Base64Seeds()
{
    const auto encoded = [](std::string_view bytes) {
        const std::string text = EncodeBase64({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    Write(u"base64"_s, u"three-lengths"_s, encoded("a") + encoded("ab") + encoded("abc"));
    Write(u"base64"_s, u"binary"_s, encoded(std::string_view("\x00\xff\x80\x7f\xfe\x01\x10", 7)));
    // What the decoder forgives: a break inside, a pad in the middle, a short tail.
    Write(u"base64"_s, u"lenient"_s, encoded("lenient") + "\r\n" + encoded("x") + encoded("yz") + "QUJ");
}

void DecryptSeeds(TCodec& codec)
{
    codec.SetPassword(u"jelszó"); // the fuzz target's key
    for (const auto& [name, text] : {std::pair{"short", u"abc"_s}, std::pair{"accents", TwoEntries[1].Name},
                                     std::pair{"long", TwoEntries[0].Comment.repeated(40)}}) {
        std::u16string cipher;
        codec.EncryptAnsiString(text.toStdU16String(), cipher);
        const QString base64 = QString::fromStdU16String(cipher);
        Write(u"decrypt"_s, QString::fromLatin1(name), AnsiText + base64.toLatin1());
    }
    std::u16string cipher;
    codec.EncryptAnsiString(u"utf16", cipher);
    Write(u"decrypt"_s, u"utf16"_s, Utf16(QString::fromStdU16String(cipher)));
}

// The database reader's seeds; the whole open through the database object gets the same files and one
// cut short inside its entry line, as a full disk may leave it.
void DbFileSeeds(TCodec& codec, TEntryTable& table)
{
    const QString password = u"jelszo"_s; // the fuzz targets' password
    table.Clear();
    const QByteArray empty = BuildDatabaseBytes(codec, password, table);
    Fill(table, TwoEntries);
    const QByteArray two = BuildDatabaseBytes(codec, password, table);
    // The same file as another editor may leave it: LF line ends behind a UTF-8 byte-order mark.
    const QByteArray utf8Lf = "\xEF\xBB\xBF" + QByteArray(two).replace("\r\n", "\n");
    for (const QString& target : {u"dbfile"_s, u"database"_s}) {
        Write(target, u"empty.tvx"_s, empty);
        Write(target, u"two.tvx"_s, two);
        Write(target, u"two-utf8-lf.tvx"_s, utf8Lf);
    }
    Write(u"database"_s, u"two-cut.tvx"_s, two.left(two.size() - 100));
}

void RecordSeeds(TEntryTable& table)
{
    Fill(table, TwoEntries);
    const QString text = BuildRecordText(table);
    Write(u"records"_s, u"two"_s, AnsiText + ToAnsiBytes(text));
    Write(u"records"_s, u"two-utf16"_s, Utf16(text));
    // Lines the program never writes: too few separators, an empty line, text after the sixth.
    Write(u"records"_s, u"damaged"_s, AnsiText + ToAnsiBytes(u"x»»\r\n\r\na»b»c»d»e»f»g»h\rlone\n"_s));
}

void ImportSeeds(TEntryTable& table)
{
    Fill(table, TwoEntries);
    const QByteArray exported = BuildExportBytes(table);
    Write(u"import"_s, u"two.txt"_s, exported);
    // Tags in other letters or places, LF ends, a record cut short by the end.
    Write(u"import"_s, u"odd.txt"_s,
          "<name>kis<NAME>betu\n<URL>\n\n<PASSWORD><password>\n<EMAIL>\n<COMMENT><URL>\n===\n<NAME>felbe");
}

void SettingsSeeds()
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const TStoredSettings values = {u"200"_s,        u"-5"_s,      u"/home/anna/jelszavak.tvx"_s,
                                    u"2147483647"_s, u"Default"_s, u"/home/anna/Dokumentumok/alap adatbázis.tvx"_s};
    {
        TSettingsStore store;
        static_cast<void>(store.Write(values));
    }
    QFile file(dir.filePath(u"Brightfold/Zarka.conf"_s));
    file.open(QIODevice::ReadOnly);
    Write(u"settings"_s, u"file"_s, AnsiText + file.readAll());
    const QList<QString> parts = {values.WindowLeft, values.WindowTop, values.DbBase,
                                  values.Start,      values.DbOption,  values.DbDefaultName};
    Write(u"settings"_s, u"values"_s, Utf16Text + parts.join(QChar(0)).toUtf8());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    Root = QString::fromLocal8Bit(argv[1]);
    TCodec codec;
    TEntryTable table;
    Base64Seeds();
    DecryptSeeds(codec);
    DbFileSeeds(codec, table);
    RecordSeeds(table);
    ImportSeeds(table);
    SettingsSeeds();
    return 0;
}
