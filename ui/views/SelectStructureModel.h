// What the structure-type form offers when a selection window caught
// structures of several types: one entry per type, in type order, with the
// type's display name, and the entry chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSelectStructureModel {
public:
  struct TEntry {
    TStructureType Type = TStructureType::fsNone;
    std::string Name;
  };

  // The first entry is chosen when there is one.
  explicit TSelectStructureModel(TStructureTypeSet ATypes);

  const std::vector<TEntry>& Entries() const { return FEntries; }
  // -1 for none; an index outside the list chooses none.
  std::int32_t SelectedIndex() const { return FSelected; }
  void SetSelectedIndex(std::int32_t AIndex);
  // The chosen type; fsNone when the list is empty or nothing is chosen.
  TStructureType GetSelectedStructure() const;

private:
  std::vector<TEntry> FEntries;
  std::int32_t FSelected = -1;
};

}  // namespace qvx
