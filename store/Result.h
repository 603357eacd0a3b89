#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// How every operation above the cipher that can fail reports it: the result holds either what the
// operation gives, or a failure with a readable reason (the system's words where it gave some, empty where
// the kind says it all). An operation whose caller acts differently on different failures names them in an
// enum of its own, the failure's kind; the others fail with TFailed::Failed.
// A plain yes or no (is the password right, is the table full) is a bool, not a failure.

enum class TFailed
{
    Failed
};

template <typename TKind> struct TFailure
{
    TKind Kind;
    QString Reason;
};

// A failure that needs no kind, with its reason.
inline TFailure<TFailed> Failure(QString reason)
{
    return {TFailed::Failed, std::move(reason)};
}

// A failure of one of the kinds an operation names (an enum).
template <typename TKind> TFailure<TKind> Failure(TKind kind, QString reason = QString()) requires std::is_enum_v<TKind>
{
    return {kind, std::move(reason)};
}

template <typename T = void, typename TKind = TFailed> class [[nodiscard]] TResult
{
public:
    // Not explicit: an operation returns its value or its failure as it is.
    TResult(T value) : FContent(std::in_place_index<0>, std::move(value)) {}
    TResult(TFailure<TKind> failure) : FContent(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return FContent.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok (std::bad_variant_access otherwise).
    const T& Value() const& { return std::get<0>(FContent); }
    T& Value() & { return std::get<0>(FContent); }
    T Value() && { return std::get<0>(std::move(FContent)); } // by value: safe on a temporary result

    // Only when failed (std::bad_variant_access otherwise).
    TKind Kind() const { return std::get<1>(FContent).Kind; }
    // Empty when Ok.
    QString Reason() const { return Ok() ? QString() : std::get<1>(FContent).Reason; }

private:
    std::variant<T, TFailure<TKind>> FContent;
};

// An operation that gives nothing but whether it worked.
template <typename TKind> class [[nodiscard]] TResult<void, TKind>
{
public:
    TResult() = default; // success
    TResult(TFailure<TKind> failure) : FFailure(std::move(failure)) {}

    bool Ok() const { return !FFailure.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only when failed (std::bad_optional_access otherwise).
    TKind Kind() const { return FFailure.value().Kind; }
    // Empty when Ok.
    QString Reason() const { return Ok() ? QString() : FFailure->Reason; }

private:
    std::optional<TFailure<TKind>> FFailure;
};

using TOutcome = TResult<>;
