#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void Clipboard::PutSecretText(const QString& text)
{
    auto* data = new QMimeData;
    // A copy of its own: wiping the entry's password when it is deleted or closed must not empty the
    // clipboard the user is about to paste from.
    data->setText(QString(text.constData(), text.size()));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it from here
}

void Clipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}
