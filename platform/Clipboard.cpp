#include "platform/Clipboard.h"

#include "store/Entries.h"
#include "store/WipeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The clipboard's copy of a password is a buffer of its own: wiping the entry's password when it is deleted
// or closed must not empty the clipboard the user is about to paste from. The clipboard deletes it when it
// takes other text or is emptied, and the copy is wiped then.
class TSecretMimeData : public QMimeData
{
public:
    explicit TSecretMimeData(const QString& text) : FText(OwnCopy(text))
    {
        setText(FText);
        setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    }
    ~TSecretMimeData() override { WipeText(FText); } // before QMimeData lets its shared copy go

private:
    QString FText;
};
} // namespace

void Clipboard::PutSecretText(const QString& text)
{
    QGuiApplication::clipboard()->setMimeData(new TSecretMimeData(text)); // the clipboard owns it from here
}

void Clipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}
