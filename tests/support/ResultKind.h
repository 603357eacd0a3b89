#pragma once

#include "store/Result.h"

#include <optional>

// The failure's kind, or nullopt for a success: one value a table of cases can expect.
template <typename T, typename TKind> std::optional<TKind> KindOf(const TResult<T, TKind>& result)
{
    if (result)
        return std::nullopt;
    return result.Kind();
}
