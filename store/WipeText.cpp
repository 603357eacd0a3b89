#include "store/WipeText.h"

#include "cipher/SecureWipe.h"

#include <cstddef>

namespace {
// Overwrites the whole block that holds `text`, shared or not, and empties `text`. Elements taken off its
// front (remove(0, n)) stay in front of constData(), and capacity() counts them, so counting from constData()
// would run past the block's end. data() would detach: it wipes a fresh copy and leaves the text in the
// shared block. A block of raw data (a literal) has no capacity: it is only let go of.
template <typename TText> void WipeBlock(TText& text)
{
    auto& block = text.data_ptr();
    if (text.capacity() > 0) {
        auto* start = const_cast<typename TText::value_type*>(text.constData()) - block.freeSpaceAtBegin();
        SecureWipe(start, static_cast<std::size_t>(text.capacity()) * sizeof(*start));
    }
    text.clear();
}
} // namespace

void WipeText(QString& text)
{
    WipeBlock(text);
}

void WipeBytes(QByteArray& bytes)
{
    WipeBlock(bytes);
}
