// Enumerations with name tables, declared once through an X-macro, and sets of
// enumeration values.
//
//   #define QVX_TASK_STATE(X) X(tsNone) X(tsRunning) X(tsFinished)
//   QVX_ENUM(TTaskState, uint8_t, QVX_TASK_STATE)
//
// gives `enum class TTaskState : uint8_t`, and through EnumTraits<TTaskState> its
// type name, value names (ordinal order) and count, from the one list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

#include "runtime/AsciiText.h"

namespace qvx {

struct EnumDescriptor {
  std::string_view typeName;
  const std::string_view* names;
  std::size_t count;
};

// Found through argument-dependent lookup of qvxEnumDescriptor(E{}), which
// QVX_ENUM declares beside the enumeration, so enumerations may live in any namespace.
template <class E>
struct EnumTraits {
  static constexpr EnumDescriptor descriptor = qvxEnumDescriptor(E{});
  static constexpr std::size_t count = descriptor.count;
  static constexpr std::string_view typeName = descriptor.typeName;
  static constexpr std::string_view name(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < count ? descriptor.names[i] : std::string_view{};
  }
};

template <class E>
concept QvxEnum = std::is_enum_v<E> && requires(E e) { qvxEnumDescriptor(e); };

template <QvxEnum E>
constexpr std::size_t EnumCount() {
  return EnumTraits<E>::count;
}

template <QvxEnum E>
constexpr std::string_view EnumName(E value) {
  return EnumTraits<E>::name(value);
}

template <QvxEnum E>
constexpr auto Ord(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

// The value whose name equals `name` (ASCII case-insensitive unless told otherwise).
template <QvxEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name, bool ignoreCase = true) {
  for (std::size_t i = 0; i < EnumTraits<E>::count; ++i) {
    const auto n = EnumTraits<E>::descriptor.names[i];
    if (ignoreCase ? SameTextAscii(n, name) : n == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <QvxEnum E>
constexpr std::optional<E> EnumFromOrdinal(long long ordinal) {
  if (ordinal < 0 || static_cast<unsigned long long>(ordinal) >= EnumTraits<E>::count) return std::nullopt;
  return static_cast<E>(ordinal);
}

// A set of values of an enumeration, bit i standing for ordinal i, so that the
// raw value of a set of up to 64 elements equals the run-time library's set bits.
template <class E, std::size_t N = EnumTraits<E>::count>
class EnumSet {
  static constexpr std::size_t kWords = (N + 63) / 64 == 0 ? 1 : (N + 63) / 64;

public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }

  static constexpr EnumSet All() {
    EnumSet s;
    for (std::size_t i = 0; i < N; ++i) s.Include(static_cast<E>(i));
    return s;
  }
  static constexpr EnumSet FromRaw(std::uint64_t raw)
    requires(N <= 64)
  {
    EnumSet s;
    s.FBits[0] = N == 64 ? raw : raw & ((std::uint64_t{1} << N) - 1);
    return s;
  }
  constexpr std::uint64_t Raw() const
    requires(N <= 64)
  {
    return FBits[0];
  }

  constexpr bool Contains(E v) const {
    const auto i = index(v);
    return i < N && (FBits[i / 64] >> (i % 64)) & 1u;
  }
  constexpr EnumSet& Include(E v) {
    const auto i = index(v);
    if (i < N) FBits[i / 64] |= std::uint64_t{1} << (i % 64);
    return *this;
  }
  constexpr EnumSet& Exclude(E v) {
    const auto i = index(v);
    if (i < N) FBits[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    return *this;
  }
  constexpr bool Empty() const {
    for (auto w : FBits)
      if (w) return false;
    return true;
  }
  constexpr std::size_t Count() const {
    std::size_t n = 0;
    for (auto w : FBits) n += static_cast<std::size_t>(__builtin_popcountll(w));
    return n;
  }

  constexpr EnumSet operator|(EnumSet o) const {
    return combine(o, [](auto a, auto b) { return a | b; });
  }
  constexpr EnumSet operator&(EnumSet o) const {
    return combine(o, [](auto a, auto b) { return a & b; });
  }
  constexpr EnumSet operator-(EnumSet o) const {
    return combine(o, [](auto a, auto b) { return a & ~b; });
  }
  constexpr EnumSet& operator|=(EnumSet o) { return *this = *this | o; }
  constexpr EnumSet& operator&=(EnumSet o) { return *this = *this & o; }
  constexpr EnumSet& operator-=(EnumSet o) { return *this = *this - o; }
  constexpr bool operator==(const EnumSet&) const = default;
  // a <= b: every element of a is in b.
  constexpr bool IsSubsetOf(EnumSet o) const { return (*this - o).Empty(); }

  template <class F>
  constexpr void ForEach(F&& f) const {
    for (std::size_t i = 0; i < N; ++i)
      if ((FBits[i / 64] >> (i % 64)) & 1u) f(static_cast<E>(i));
  }

private:
  static constexpr std::size_t index(E v) { return static_cast<std::size_t>(v); }
  template <class Op>
  constexpr EnumSet combine(EnumSet o, Op op) const {
    EnumSet r;
    for (std::size_t i = 0; i < kWords; ++i) r.FBits[i] = op(FBits[i], o.FBits[i]);
    return r;
  }
  std::array<std::uint64_t, kWords> FBits{};
};

}  // namespace qvx

// A row of the list may carry further columns after the value name (X(fsPlate, "Plate", ...)),
// so that tables parallel to the enumeration come from the same list; QVX_ENUM uses the first.
#define QVX_ENUM_X_VALUE(v, ...) v,
#define QVX_ENUM_X_NAME(v, ...) std::string_view{#v},

// Declares `enum class Name : Type` with the values of LIST, its name table and descriptor.
#define QVX_ENUM(Name, Type, LIST)                                                               \
  enum class Name : Type { LIST(QVX_ENUM_X_VALUE) };                                             \
  inline constexpr std::string_view qvxEnumNames_##Name[] = {LIST(QVX_ENUM_X_NAME)};             \
  constexpr ::qvx::EnumDescriptor qvxEnumDescriptor(Name) {                                      \
    return {#Name, qvxEnumNames_##Name, sizeof(qvxEnumNames_##Name) / sizeof(std::string_view)}; \
  }
