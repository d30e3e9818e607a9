// TOptional<T>: a value that may be absent, with a checked read and lazy defaults.
//
//   TOptional<int> index = FindSomething();
//   int i = index.ValueOr(-1);
//   auto name = index.AndThen([](int i) { return NameOf(i); });   // TOptional<std::string>
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

// Raised by reading an empty optional.
QVX_DECLARE_EXCEPTION(TOptionalBadAccessException, Exception);

// Converts to an empty optional of any type.
struct TEmpty {};

template <class T>
using TDefaultValueFunc = std::function<T()>;
template <class T, class U>
using TContinuationFunc = std::function<U(const T&)>;

// GCC 12 with the sanitizers reports reads of an empty std::optional on paths that
// test has_value() first (a false positive); keep those builds warning-free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

template <class T>
class TOptional {
public:
  using value_type = T;

  TOptional() = default;
  TOptional(TEmpty) {}
  TOptional(const T& value) : FValue(value) {}
  TOptional(T&& value) : FValue(std::move(value)) {}

  bool HasValue() const noexcept { return FValue.has_value(); }

  // The value; raises TOptionalBadAccessException when empty.
  const T& GetValue() const {
    if (!FValue) throw TOptionalBadAccessException("Attempted to access an empty optional");
    return *FValue;
  }
  T& GetValue() {
    if (!FValue) throw TOptionalBadAccessException("Attempted to access an empty optional");
    return *FValue;
  }

  // The value, or `ADefault` when empty.
  T ValueOr(const T& ADefault) const {
    if (FValue.has_value()) return *FValue;
    return ADefault;
  }

  // The value, or what `makeDefault` returns when empty; not called when a value is held.
  template <class F>
    requires(std::is_invocable_r_v<T, F> && !std::is_convertible_v<F, T>)
  T ValueOr(F&& makeDefault) const {
    if (FValue.has_value()) return *FValue;
    return static_cast<T>(std::invoke(std::forward<F>(makeDefault)));
  }

  // Empty when empty; otherwise an optional holding `next(value)`.
  template <class F>
  auto AndThen(F&& next) const -> TOptional<std::decay_t<std::invoke_result_t<F, const T&>>> {
    if (!FValue) return TEmpty{};
    return std::invoke(std::forward<F>(next), *FValue);
  }

  // Makes the optional empty.
  void Reset() noexcept { FValue.reset(); }

  bool operator==(const TOptional& other) const
    requires requires(const T& a) { a == a; }
  {
    return FValue == other.FValue;
  }

  // The standard form, for code that works with std::optional.
  const std::optional<T>& AsStd() const noexcept { return FValue; }

private:
  std::optional<T> FValue;
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace qvx
