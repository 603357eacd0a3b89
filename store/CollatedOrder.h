#pragma once

#include <QCollator>
#include <QStringList>

#include <vector>

// The order a sorted list gives texts: the collator's, computed with one sort key per text.
// Texts the collator finds equal keep their relative order (a stable sort).
struct TCollatedOrder
{
    std::vector<QCollatorSortKey> Keys; // Keys[i] belongs to text i
    std::vector<int> Order;             // indexes of the texts, first to last
};

TCollatedOrder StableCollatedOrder(const QStringList& texts, const QCollator& collator);
