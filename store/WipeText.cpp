#include "store/WipeText.h"

#include "cipher/SecureWipe.h"

#include <cstddef>

void WipeText(QString& text)
{
    // data() would detach: it wipes a fresh copy and leaves the text in the shared buffer.
    if (text.capacity() > 0)
        SecureWipe(const_cast<QChar*>(text.constData()), static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
    text.clear();
}
