// TQvxIntegerList: a list of 32-bit integers, each with an optional associated
// object (not owned), that can be kept sorted, controls duplicates, notifies before
// and after each change, has a text form (decimal values joined by single blanks)
// and is saved to and loaded from streams and files as that text in UTF-16LE.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NumberListBase.h"

namespace qvx {

namespace integer_list_detail {
struct TIntegerTraits {
  static bool Equal(std::int32_t a, std::int32_t b) { return a == b; }
  static bool FindLess(std::int32_t item, std::int32_t value) { return item < value; }
  // Get raises a plain exception, unlike the other indexed operations.
  [[noreturn]] static void RaiseGetIndexError(int Index) { throw Exception(Format("Invalid list index: %d", {Index})); }
};
}  // namespace integer_list_detail

class TQvxIntegerList;

class TQvxIntegerListEnumerator {
public:
  explicit TQvxIntegerListEnumerator(const TQvxIntegerList* AList) : FList(AList) {}
  bool MoveNext();
  std::int32_t GetCurrent() const;
  std::int32_t Current() const { return GetCurrent(); }

private:
  int FIndex = -1;
  const TQvxIntegerList* FList;
};

class TQvxIntegerList : public TNumberListBase<std::int32_t, integer_list_detail::TIntegerTraits> {
public:
  std::string ClassName() const override { return "TQvxIntegerList"; }

  // Every value and object of AIdList, in order, inside an update bracket.
  virtual void AddIdList(const TQvxIntegerList& AIdList) { AddAllFrom(AIdList); }
  // Nothing for an empty array; otherwise Changing, Add of each value, Changed.
  void AddArray(std::span<const std::int32_t> AValues);
  void AddArray(std::initializer_list<std::int32_t> AValues) {
    AddArray(std::span<const std::int32_t>(AValues.begin(), AValues.size()));
  }
  // Clear, then AddIdList, inside an update bracket.
  void Assign(const TQvxIntegerList& Source);
  // Items[Count − 1]; on an empty list the error of Get for -1.
  std::int32_t Last() const { return Get(Count() - 1); }
  // Same count and the same values in the same order (objects not compared).
  bool Equals(const TQvxIntegerList& AIdList) const { return EqualsList(AIdList); }
  // The sign of (the argument's count − this count), else of the first difference
  // (the argument's item − this item); 0 when equal.
  int CompareTo(const TQvxIntegerList& AIntegerList) const;
  bool HasIdenticalContentsAs(const TQvxIntegerList& AIntegerList) const { return CompareTo(AIntegerList) == 0; }
  // Some value of this list is found in the other.
  bool IntersectsWith(const TQvxIntegerList& AIntegerList) const;
  std::vector<std::int32_t> ToArray() const;
  TQvxIntegerListEnumerator GetEnumerator() const { return TQvxIntegerListEnumerator(this); }

  std::string Text() const { return GetTextStr(); }
  void SetText(const std::string& AText) { SetTextStr(AText); }
  std::string GetTextStr() const override;
  // Tokens separated by single blanks; each a decimal integer with an optional sign.
  // A token that does not convert, or that the list refuses, is skipped.
  void SetTextStr(const std::string& AText) override;
};

}  // namespace qvx
