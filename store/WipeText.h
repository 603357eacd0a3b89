#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

// Overwrites the buffer that holds `text` and empties it. Every copy sharing that buffer reads zeros from
// then on: the buffer, not a fresh copy, is what must not outlive its use. A literal holds no secret of
// the user and is only emptied. Out of reach: the copies a line edit keeps of what was typed or shown (its
// text before a setText, its undo history, its text layout), which Qt frees without wiping.
void WipeText(QString& text);
// The same for bytes: overwrites the block that holds `bytes` (a file's text with passwords, say), whole, and
// empties it; a copy sharing the block reads zeros.
void WipeBytes(QByteArray& bytes);

// A secret held for a while (a password waiting for a question to be answered), wiped when it goes.
struct TWipedText
{
    explicit TWipedText(QString text) : Text(std::move(text)) {}
    ~TWipedText() { WipeText(Text); }
    TWipedText(const TWipedText&) = delete;
    TWipedText& operator=(const TWipedText&) = delete;
    QString Text;
};
