// TConvenientEnum<T>: a two-way mapping between the values of an enumeration and
// texts (a main text per value plus any number of alternative texts, all looked
// up without regard to ASCII letter case), conversions of single values and
// lists, membership tests and enumeration of all values.
//
// Each instantiation keeps its own mapping for the whole run, created on first
// use. An enumeration declared with QVX_ENUM has type information: its value
// names are the initial main texts, and its range is known. A plain enumeration
// has none: its texts are declared one by one at start-up, and values without a
// text read as "(unknown)". Declarations are made at start-up; lookups may come
// from any thread.
//
//   using TTypeTexts = TConvenientEnum<TStructureType>;
//   TTypeTexts::DeclareAdditionalStringValue(stPlate, "shell");
//   TStructureType t = TTypeTexts::StringToEnum("SHELL");     // stPlate
#pragma once

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace convenient_enum_detail {
// The parts of `text` between any of the separators.
std::vector<std::string> SplitAtAny(std::string_view text, std::string_view separators);
std::string JoinTexts(const std::vector<std::string>& texts, std::string_view separator);
[[noreturn]] void RaiseUnknownIdentifier(std::string_view value, const std::string* possibleValues);
[[noreturn]] void RaiseMissingTypeInfo();
[[noreturn]] void RaiseInvalidCount(std::size_t count, bool additional);
[[noreturn]] void RaiseNoExistingValue(std::string_view text);
}  // namespace convenient_enum_detail

// An array of enumeration values; converts from a vector, a list or a single value.
template <class T>
class TEnumArray {
public:
  TEnumArray() = default;
  TEnumArray(std::vector<T> values) : FArray(std::move(values)) {}  // NOLINT(google-explicit-constructor)
  TEnumArray(std::initializer_list<T> values) : FArray(values) {}
  TEnumArray(T value) : FArray{value} {}  // NOLINT(google-explicit-constructor)

  const std::vector<T>& GetArray() const { return FArray; }

private:
  std::vector<T> FArray;
};

// Walks a copy of an array: MoveNext/Current, or a range-for loop.
template <class T>
class TEnumEnumerator {
public:
  explicit TEnumEnumerator(std::vector<T> values) : FEnumArray(std::move(values)) {}

  bool MoveNext() {
    if (FIndex + 1 >= static_cast<int>(FEnumArray.size())) {
      FIndex = static_cast<int>(FEnumArray.size());
      return false;
    }
    ++FIndex;
    return true;
  }
  T Current() const { return FEnumArray.at(static_cast<std::size_t>(FIndex)); }
  TEnumEnumerator& GetEnumerator() { return *this; }

  auto begin() const { return FEnumArray.begin(); }
  auto end() const { return FEnumArray.end(); }

private:
  std::vector<T> FEnumArray;
  int FIndex = -1;
};

template <class T>
class TConvenientEnum {
  static_assert(std::is_enum_v<T>, "TConvenientEnum needs an enumeration type");

public:
  static bool HasTypeInfo() { return QvxEnum<T>; }

  // Empties both maps; with type information every value's name becomes its main text.
  static void ResetDeclarations() {
    auto& s = state();
    std::unique_lock lock(s.Lock);
    resetLocked(s);
  }

  // Gives a value a new main text; its old main text no longer finds it. Raises
  // EArgumentException "Cannot find existing value for \"%s\"" for a value without
  // text of a type with type information, and EListError "Duplicates not allowed"
  // when another value (or an alternative text) already has the text; the maps are
  // unchanged then.
  static void DeclareStringValue(T AEnumValue, const std::string& AStringValue) {
    auto& s = state();
    std::unique_lock lock(s.Lock);
    std::string oldText;
    const bool hasOld = s.ValueToText.TryGetValue(AEnumValue, oldText);
    if (!hasOld && HasTypeInfo()) convenient_enum_detail::RaiseNoExistingValue(AStringValue);
    const std::string lower = AsciiLowerCase(AStringValue);
    const bool freedByOld = hasOld && (oldText == AStringValue || AsciiLowerCase(oldText) == AStringValue);
    if (s.TextToValue.ContainsKey(AStringValue) && !freedByOld) RaiseDuplicate();
    if (hasOld) {
      s.TextToValue.Remove(oldText);
      s.TextToValue.Remove(AsciiLowerCase(oldText));
    }
    s.ValueToText.AddOrSetValue(AEnumValue, AStringValue);
    s.TextToValue.Add(AStringValue, AEnumValue);
    s.TextToValue.AddOrSetValue(lower, AEnumValue);
  }

  // Replaces both maps: the i-th text becomes the main text of the i-th value.
  // Raises EArgumentException "Invalid number of string values (%d) supplied" when
  // there are fewer texts than values (surplus texts are ignored).
  static void DeclareStringValues(std::span<const std::string> AStringValues) {
    requireTypeInfo();
    if constexpr (QvxEnum<T>) {
      constexpr std::size_t count = EnumCount<T>();
      if (AStringValues.size() < count) convenient_enum_detail::RaiseInvalidCount(AStringValues.size(), false);
      TDictionary<T, std::string> valueToText;
      TDictionary<std::string, T> textToValue;
      for (std::size_t i = 0; i < count; ++i) {
        const T value = static_cast<T>(i);
        valueToText.Add(value, AStringValues[i]);
        textToValue.Add(AsciiLowerCase(AStringValues[i]), value);
      }
      auto& s = state();
      std::unique_lock lock(s.Lock);
      s.ValueToText = std::move(valueToText);
      s.TextToValue = std::move(textToValue);
    }
  }
  static void DeclareStringValues(std::initializer_list<std::string> AStringValues) {
    DeclareStringValues(std::span<const std::string>(AStringValues.begin(), AStringValues.size()));
  }

  // Adds an alternative text (EListError "Duplicates not allowed" when present).
  static void DeclareAdditionalStringValue(T AEnumValue, const std::string& AStringValue) {
    auto& s = state();
    std::unique_lock lock(s.Lock);
    s.TextToValue.Add(AsciiLowerCase(AStringValue), AEnumValue);
  }

  // The i-th text becomes an alternative text of the i-th value. With fewer texts
  // than values, the values that have one receive it, then EArgumentException
  // "Invalid number of additional string values (%d) supplied" is raised.
  static void DeclareAdditionalStringValues(std::span<const std::string> AStringValues) {
    requireTypeInfo();
    if constexpr (QvxEnum<T>) {
      constexpr std::size_t count = EnumCount<T>();
      const std::size_t n = std::min(count, AStringValues.size());
      for (std::size_t i = 0; i < n; ++i) DeclareAdditionalStringValue(static_cast<T>(i), AStringValues[i]);
      if (AStringValues.size() < count) convenient_enum_detail::RaiseInvalidCount(AStringValues.size(), true);
    }
  }
  static void DeclareAdditionalStringValues(std::initializer_list<std::string> AStringValues) {
    DeclareAdditionalStringValues(std::span<const std::string>(AStringValues.begin(), AStringValues.size()));
  }

  // The main text. A value without one raises EListError "Item not found" for a
  // type with type information and gives "(unknown)" for one without.
  static std::string EnumToString(T AEnumValue) {
    auto& s = state();
    std::shared_lock lock(s.Lock);
    std::string text;
    if (s.ValueToText.TryGetValue(AEnumValue, text)) return text;
    if (HasTypeInfo()) RaiseNotFound();
    return "(unknown)";
  }

  static std::vector<std::string> EnumsToStrings(const TEnumArray<T>& AEnumValues) {
    std::vector<std::string> texts;
    for (const T value : AEnumValues.GetArray()) texts.push_back(EnumToString(value));
    return texts;
  }
  // The texts joined with ",".
  static std::string EnumsToString(const TEnumArray<T>& AEnumValues) {
    return convenient_enum_detail::JoinTexts(EnumsToStrings(AEnumValues), ",");
  }

  // The value of a text (any letter case). An unknown text raises
  // EArgumentException "Unknown identifier: %s", with AVerbose followed by
  // ". Possible values are: <main texts joined by ", ">.".
  static T StringToEnum(std::string_view AValue, bool AVerbose = false) {
    auto& s = state();
    {
      std::shared_lock lock(s.Lock);
      T value{};
      if (s.TextToValue.TryGetValue(AsciiLowerCase(AValue), value)) return value;
    }
    if (!AVerbose) convenient_enum_detail::RaiseUnknownIdentifier(AValue, nullptr);
    std::vector<std::string> texts;
    for (const T value : CreateArrayOfAllEnumValues()) {
      std::shared_lock lock(s.Lock);
      std::string text;
      if (s.ValueToText.TryGetValue(value, text)) texts.push_back(text);
    }
    const std::string possible = convenient_enum_detail::JoinTexts(texts, ", ");
    convenient_enum_detail::RaiseUnknownIdentifier(AValue, &possible);
  }

  // Splits the text at comma, tab, semicolon, CR, LF and "/" (and the additional
  // separators), trims each part and converts it; empty parts are skipped. The
  // results keep the order and duplicates of the text.
  static std::vector<T> StringToEnums(std::string_view AValue, std::string_view AAdditionalPossibleSeparators,
                                      bool AVerbose = false) {
    std::string separators = ",\t;\r\n/";
    separators += AAdditionalPossibleSeparators;
    std::vector<T> values;
    for (const std::string& part : convenient_enum_detail::SplitAtAny(AValue, separators)) {
      const std::string text = std::string(Trim(part));
      if (!text.empty()) values.push_back(StringToEnum(text, AVerbose));
    }
    return values;
  }
  static std::vector<T> StringToEnums(std::string_view AValue, const char* AAdditionalPossibleSeparators,
                                      bool AVerbose = false) {
    return StringToEnums(AValue, std::string_view(AAdditionalPossibleSeparators), AVerbose);
  }
  static std::vector<T> StringToEnums(std::string_view AValue, bool AVerbose = false) {
    return StringToEnums(AValue, std::string_view(), AVerbose);
  }

  // The first position of the value in the array; -1 when absent.
  static int IndexOf(const TEnumArray<T>& AArray, T AEnumValue) {
    const auto& a = AArray.GetArray();
    const auto it = std::find(a.begin(), a.end(), AEnumValue);
    return it == a.end() ? -1 : static_cast<int>(it - a.begin());
  }
  static bool Contains(const TEnumArray<T>& AArray, T AEnumValue) { return IndexOf(AArray, AEnumValue) >= 0; }

  static TEnumEnumerator<T> Enumerate() { return TEnumEnumerator<T>(CreateArrayOfAllEnumValues()); }
  static TEnumEnumerator<T> Enumerate(const TEnumArray<T>& AArray) { return TEnumEnumerator<T>(AArray.GetArray()); }

  // With type information every value from the lowest to the highest; without
  // it the values that have a main text, sorted.
  static std::vector<T> CreateArrayOfAllEnumValues() {
    std::vector<T> values;
    if constexpr (QvxEnum<T>) {
      for (std::size_t i = 0; i < EnumCount<T>(); ++i) values.push_back(static_cast<T>(i));
    } else {
      auto& s = state();
      std::shared_lock lock(s.Lock);
      for (const auto& pair : s.ValueToText) values.push_back(pair.Key);
      std::sort(values.begin(), values.end());
    }
    return values;
  }

  // True when both hold the same values with the same multiplicities, in any order.
  static bool AreEqual(const TEnumArray<T>& AArrayLeft, const TEnumArray<T>& AArrayRight) {
    std::vector<T> left = AArrayLeft.GetArray(), right = AArrayRight.GetArray();
    if (left.size() != right.size()) return false;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
  }

private:
  struct TState {
    std::shared_mutex Lock;
    TDictionary<T, std::string> ValueToText;
    TDictionary<std::string, T> TextToValue;
  };

  static TState& state() {
    static TState* s = [] {
      auto* created = new TState;  // lives for the whole run
      resetLocked(*created);
      return created;
    }();
    return *s;
  }

  static void resetLocked(TState& s) {
    s.ValueToText.Clear();
    s.TextToValue.Clear();
    if constexpr (QvxEnum<T>) {
      for (std::size_t i = 0; i < EnumCount<T>(); ++i) {
        const T value = static_cast<T>(i);
        const std::string text(EnumName(value));
        s.ValueToText.Add(value, text);
        s.TextToValue.Add(text, value);
        s.TextToValue.AddOrSetValue(AsciiLowerCase(text), value);
      }
    }
  }

  static void requireTypeInfo() {
    if (!HasTypeInfo()) convenient_enum_detail::RaiseMissingTypeInfo();
  }
  [[noreturn]] static void RaiseDuplicate() { dictionary_detail::RaiseDuplicate(); }
  [[noreturn]] static void RaiseNotFound() { dictionary_detail::RaiseNotFound(); }
};

}  // namespace qvx
