/*
 * Computes each text's collator sort key once, then stably sorts the indexes 0..n-1 by those keys,
 * so each comparison is a key compare rather than a collator call.
 */
#include "store/CollatedOrder.h"

#include <algorithm>
#include <numeric>

TCollatedOrder StableCollatedOrder(const QStringList& texts, const QCollator& collator)
{
    TCollatedOrder result;
    result.Keys.reserve(texts.size());
    for (const QString& text : texts)
        result.Keys.push_back(collator.sortKey(text));
    result.Order.resize(texts.size());
    std::iota(result.Order.begin(), result.Order.end(), 0);
    const auto& keys = result.Keys;
    // Equal keys keep ascending indexes, the given order.
    std::stable_sort(result.Order.begin(), result.Order.end(),
                     [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    return result;
}
