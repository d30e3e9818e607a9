/*
 * Holds the out-of-line parts of a list of doubles: stepping through it, copying another list into
 * it, and turning it into text and back. Assigning and reading text both clear the list first and
 * pair BeginUpdate with EndUpdate, also when an exception passes through.
 */
#include "core/DoubleList.h"

#include "runtime/FormatSettings.h"

namespace qvx {

bool TDoubleListEnumerator::MoveNext() {
  // The index starts at -1, before the first item, so an empty list gives -1 >= -1 and ends at
  // once.
  if (FIndex >= FList->Count() - 1) return false;
  ++FIndex;
  return true;
}

double TDoubleListEnumerator::GetCurrent() const { return FList->Items(FIndex); }

void TDoubleListCom::Assign(const TDoubleListCom& Source) {
  BeginUpdate();
  try {
    Clear();
    AddDoubleList(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TDoubleListCom::GetTextStr() const {
  std::string s;
  const TFormatSettings& invariant = InvariantFormatSettings();
  for (int i = 0; i < Count(); ++i) {
    s += FloatToStr(ItemAt(i).FValue, invariant);
    s += "\r\n";
  }
  return s;
}

void TDoubleListCom::SetTextStr(const std::string& AText) {
  BeginUpdate();
  try {
    Clear();
    std::size_t pos = 0;
    while (pos < AText.size()) {
      std::size_t end = AText.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = AText.size();
      const std::string_view token = std::string_view(AText).substr(pos, end - pos);
      double value;
      // The invariant format goes first, so the user's format only decides tokens it rejects.
      if (!token.empty() && (TryStrToFloat(token, value, InvariantFormatSettings()) ||
                             TryStrToFloat(token, value, UserFormatSettings()))) {
        try {
          Add(value);
        } catch (const Exception&) {
          // A value the list refuses (duplicates not allowed) is skipped.
        }
      }
      // Steps over one line end, with CR LF counting as one.
      pos = end;
      if (pos < AText.size() && AText[pos] == '\r') ++pos;
      if (pos < AText.size() && AText[pos] == '\n') ++pos;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

}  // namespace qvx
