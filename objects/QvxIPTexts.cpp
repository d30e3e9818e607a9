#include "objects/QvxIPTexts.h"
#include "core/CachedCast.h"

#include "core/VarRecUtils.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

std::string TIPText::CleanText(const TIPTextClass&, const std::string& AText) {
  // Bytes at or below the blank are ASCII in UTF-8 (lead and continuation bytes
  // of longer characters are all above 127), so this works on the bytes.
  std::size_t first = 0;
  std::size_t last = AText.size();
  while (first < last && static_cast<unsigned char>(AText[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(AText[last - 1]) <= 32) --last;
  std::string result;
  result.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    const auto c = static_cast<unsigned char>(AText[i]);
    if (c == '\r' && i + 1 < last && AText[i + 1] == '\n') {
      result += ' ';
      ++i;
    } else {
      result += c < 32 ? ' ' : static_cast<char>(c);
    }
  }
  return result;
}

void TIPText::SetValue(const std::string& AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  std::string cleaned = TextClassType().CleanText(AValue);
  if (cleaned == GetValue()) return;
  StoreChangedValue([&] { return GetUndoValueText(cleaned); }, [&] { FValue = std::move(cleaned); });
}

bool TIPText::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPText::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  SetValue(VarRecAsString(AVarRec, true));
  return true;
}

int TIPText::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  const int result = CompareVarRecs(ALeftValue, ARightValue);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool TIPText::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPText>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPText::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (GetIsDerived()) return;
  if (const auto* source = CachedDynamicCast<const TIPText>(ASource)) SetValue(source->GetValue());
}

std::string TIPName::GetValue() const { return Owner() ? Owner()->Name() : std::string(); }

void TIPName::SetValue(const std::string& AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (Owner()) Owner()->SetName(AValue);
}

std::string TIPObjectTypeName::GetValue() const {
  return Owner() ? Owner()->ClassType().GetObjectTypeName() : std::string();
}

}  // namespace qvx
