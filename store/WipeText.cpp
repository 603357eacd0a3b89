#include "store/WipeText.h"

#include "cipher/SecureWipe.h"

#include <cstddef>

void WipeText(QString& text)
{
    // The whole block that holds the text: characters taken off its front (remove(0, n)) stay in front of
    // constData(), and capacity() counts them, so counting from constData() would run past the block's end.
    // data() would detach: it wipes a fresh copy and leaves the text in the shared buffer.
    const QString::DataPointer& block = text.data_ptr();
    if (text.capacity() > 0) {
        QChar* start = const_cast<QChar*>(text.constData()) - block.freeSpaceAtBegin();
        SecureWipe(start, static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
    }
    text.clear();
}

void WipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        SecureWipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}
