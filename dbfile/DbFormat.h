#pragma once

#include "cipher/TextSource.h"
#include "store/Entries.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>

// The plain-text layout inside a database file: the marker, the verification text and the record text.

inline constexpr QStringView DbFileMarker = u"[TVXfile3]";

// Encrypted three times into line 2 of every file; a password is right when it decrypts back to this.
// Part of the file format: changing it makes every existing database unreadable.
inline constexpr QStringView VerificationText =
    u"4s2|Nw;0B{UOqIg_NdKZj$8hQlE]%3=b`WKSqu,%_d+KlAQS|n6[rI)OX9M)7y`JkIax'TZCtH#rIlzEOvY(/>*.vwl{hchw'>F*"
    u"d<Y.i-@U0:LSFZ:tmT#f}%#d@-MnB=lb*H[/.jGt|D$1_P]f;v]X_YVIi6e$pR#!3r2P22)XOdyxC!h8(S7X2)KU.1dzC627Yh_6"
    u"G{!qhFZPPf^Zd;AGYe:<7}py%%o@`btdxqVf}tY(cyV5[p}LnBjDeMTh%E-s*p$U/2#r1lyr.nX^Ni0=rt0CkY8%S'8&Bjw+7'Xm"
    u"G[{J=|j.b&q<ZBSe$SmE2h,{iZi;NpDw9eTV$Pp)}5P0qI!`+%e2w]s<9x}cVH:vR_$.V'uu^x3.p>I}^gdGHcPu;:2r]!gsmd2_"
    u"]6%WZYrAOAlacv)SWfjjT8JZ)V<W{7b_h@v'n:f.@Dw&&tJ+x-8$E:(j%cL/c@y_$!ExScat<S.ok8SG_L-1w')SJVc5dH-,K}OS";

// Splits at CR LF, lone CR and lone LF. A line break at the very end starts no further line.
QStringList SplitTextLines(QStringView text);
// The same on bytes in the ANSI code page: every code page has CR and LF where ASCII has them and never
// inside a character, so these are the lines of the converted text, still in bytes. The lines share the
// block of `bytes` rather than copy it (a file's lines cost no memory of their own, and the block stays
// as long as any line does); a line that is changed takes a copy of its own, as any shared QByteArray
// does. Unlike a QByteArray of its own, a line is not followed by a '\0' in memory.
QByteArrayList SplitByteLines(const QByteArray& bytes);

// One line per record, each field followed by "»", lines joined and ended by CR LF; empty for an empty table.
QString BuildRecordText(const TEntryTable& table);
// The record text in the ANSI code page, the bytes UnicodeToAnsi makes of it. Off Windows each field goes
// straight into the bytes, without the whole text in between.
void BuildRecordBytes(const TEntryTable& table, std::string& bytes);
// The same bytes made piece by piece as a cipher takes them, never held whole (off Windows). The table
// must not change while the source is read.
TTextSource RecordBytesSource(const TEntryTable& table);

// Reads records from a decrypted record text. Empty lines are skipped, missing fields stay empty and
// anything after the sixth "»" is ignored. False (and `records` unusable) when it holds more than
// MaxEntries records.
bool ParseRecordText(QStringView text, QList<TEntry>& records);
// The same on the record text's bytes in the ANSI code page, each field converted on its own: the same
// records as converting the whole text first, without a copy of it.
bool ParseRecordBytes(QByteArrayView bytes, QList<TEntry>& records);
// The same straight into `table`, from position 1 on, without a list in between. False, and the table as
// it was, when the text holds more than MaxEntries records.
bool ParseRecordBytes(QByteArrayView bytes, TEntryTable& table);
// The same, and `whole` tells what IsWholeRecordText would, found in the same pass over the bytes.
bool ParseRecordBytes(QByteArrayView bytes, TEntryTable& table, bool& whole);

// The same, reading the records as the text is decrypted: Take is given the text not yet released, reads
// the lines complete in it and returns how many bytes it read; the caller releases those, so the next text
// starts after them. Finish is given what was never released and reads the rest. On Windows Take reads
// nothing and Finish reads the whole text. Finish as ParseRecordBytes above. A parser that goes without
// Finish drops what it read: the table stays as it was.
class TRecordBytesParser
{
public:
    explicit TRecordBytesParser(TEntryTable& table);
    ~TRecordBytesParser();
    TRecordBytesParser(const TRecordBytesParser&) = delete;
    TRecordBytesParser& operator=(const TRecordBytesParser&) = delete;

    std::size_t Take(QByteArrayView unreleased);
    bool Finish(QByteArrayView rest, bool& whole);
    // The length of the text in all, released and rest, once finished.
    qsizetype TextSize() const { return FReleased + FRestSize; }

private:
    TEntryTable& FTable;
    bool FLinesWhole = true;
    qsizetype FReleased = 0;
    qsizetype FRestSize = 0;
    char FReleasedEnd[3] = {}; // the last bytes released, right-aligned
    bool FWithinLimit = true;
    bool FFinished = false;
};

// True when a decrypted record text (bytes in the ANSI code page) is whole as the writer leaves it: it
// ends in "»" CR LF, and every line that holds anything holds exactly six separators and ends with the
// sixth (a field never holds one). A character changed into a line break, or out of one, splits a record or
// merges two, and leaves a line with another count. The empty text of an empty table is whole.
bool IsWholeRecordText(QByteArrayView bytes);
