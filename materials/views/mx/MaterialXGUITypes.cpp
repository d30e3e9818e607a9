/*
 * Keeps a vector of names for the order and a dictionary for the values; every change must leave
 * both holding the same names.
 */
#include "materials/views/mx/MaterialXGUITypes.h"

#include <algorithm>

namespace qvx {

void TPropertyValues::Assign(const TPropertyValues& ASource) {
  // Clearing comes first, so ASource must be a different object.
  Clear();
  for (const std::string& name : ASource.FNames) Add(name, ASource.Values(name));
}

void TPropertyValues::Clear() {
  FNames.clear();
  FValues.Clear();
}

void TPropertyValues::Add(const std::string& AName, TValue AValue) {
  // The dictionary refuses a present name before the list takes it.
  FValues.Add(AName, std::move(AValue));
  FNames.push_back(AName);
}

void TPropertyValues::Remove(const std::string& AName) {
  // Leaving here for an absent name ensures that find succeeds below; erasing end() is undefined.
  if (!FValues.Remove(AName)) return;
  FNames.erase(std::find(FNames.begin(), FNames.end(), AName));
}

bool TPropertyValues::TryGetValue(const std::string& AName, TValue& AValue) const {
  return FValues.TryGetValue(AName, AValue);
}

const TValue& TPropertyValues::Values(const std::string& AName) const { return FValues.Items(AName); }

void TPropertyValues::Values(const std::string& AName, TValue AValue) {
  // SetItem leaves FNames untouched, which keeps the position.
  if (FValues.ContainsKey(AName)) FValues.SetItem(AName, std::move(AValue));
  else Add(AName, std::move(AValue));
}

}  // namespace qvx
