/*
 * Implements the whole-list operations of an integer list: stepping through it, bulk adding,
 * comparing, and conversion to an array or to text with single blanks. GetTextStr and SetTextStr
 * form a pair, with ParseDecimal deciding which words count as numbers. Operations that replace
 * the contents run between BeginUpdate and EndUpdate.
 */
#include "core/QvxIntegerList.h"

#include <limits>

namespace qvx {

bool TQvxIntegerListEnumerator::MoveNext() {
  if (FIndex >= FList->Count() - 1) return false;
  ++FIndex;
  return true;
}

std::int32_t TQvxIntegerListEnumerator::GetCurrent() const { return FList->Items(FIndex); }

void TQvxIntegerList::AddArray(std::span<const std::int32_t> AValues) {
  // An empty span leaves before Changing, so neither Changing nor Changed is called.
  if (AValues.empty()) return;
  Changing();
  for (std::int32_t v : AValues) Add(v);
  Changed();
}

void TQvxIntegerList::Assign(const TQvxIntegerList& Source) {
  BeginUpdate();
  try {
    Clear();
    AddIdList(Source);
  } catch (...) {
    // EndUpdate must match BeginUpdate on the failing path too, before the exception goes on.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TQvxIntegerList::CompareTo(const TQvxIntegerList& AIntegerList) const {
  const int n = Count(), m = AIntegerList.Count();
  // The result is positive when the argument is the greater list. Length decides first: {9}
  // against {1, 2} gives 1, and so does {1, 2} against {1, 3}.
  if (n != m) return m > n ? 1 : -1;
  for (int i = 0; i < n; ++i) {
    const std::int32_t mine = ItemAt(i).FValue, theirs = AIntegerList.ItemAt(i).FValue;
    if (theirs != mine) return theirs > mine ? 1 : -1;
  }
  return 0;
}

bool TQvxIntegerList::IntersectsWith(const TQvxIntegerList& AIntegerList) const {
  for (int i = 0; i < Count(); ++i)
    if (AIntegerList.IndexOf(ItemAt(i).FValue) >= 0) return true;
  return false;
}

std::vector<std::int32_t> TQvxIntegerList::ToArray() const {
  std::vector<std::int32_t> r;
  r.reserve(static_cast<std::size_t>(Count()));
  for (std::int32_t v : *this) r.push_back(v);
  return r;
}

std::string TQvxIntegerList::GetTextStr() const {
  std::string s;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) s += ' ';
    s += IntToStr(ItemAt(i).FValue);
  }
  return s;
}

namespace integer_list_detail {
// A decimal integer with an optional sign that fits 32 bits; nothing else.
bool ParseDecimal(std::string_view token, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  std::int64_t v = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is one above the 32-bit maximum so that "-2147483648" gets through; without the
    // minus sign the range test below refuses it. Stopping here also keeps long digit strings from
    // overflowing v.
    if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}
}  // namespace integer_list_detail

void TQvxIntegerList::SetTextStr(const std::string& AText) {
  BeginUpdate();
  try {
    Clear();
    std::size_t pos = 0;
    while (pos < AText.size()) {
      std::size_t end = AText.find(' ', pos);
      if (end == std::string::npos) end = AText.size();
      std::int32_t value;
      // Words that are not numbers are dropped: "4 x 5" gives 4 and 5. Two blanks in a row produce
      // an empty word, which is refused the same way.
      if (integer_list_detail::ParseDecimal(std::string_view(AText).substr(pos, end - pos), value)) {
        try {
          Add(value);
        } catch (const Exception&) {
          // A value the list refuses (duplicates not allowed) is skipped.
        }
      }
      pos = end + 1;  // exactly one blank
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

}  // namespace qvx
