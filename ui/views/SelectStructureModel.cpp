#include "ui/views/SelectStructureModel.h"

#include "core/Translate.h"

namespace qvx {

TSelectStructureModel::TSelectStructureModel(TStructureTypeSet ATypes) {
  ATypes.ForEach([this](TStructureType AType) {
    std::string name = StructureTypeNames()[AType];
    if (name.empty()) name = TranslateText(std::string(StructureTypeIdentifiers()[AType]));
    FEntries.push_back({AType, name});
  });
  if (!FEntries.empty()) FSelected = 0;
}

void TSelectStructureModel::SetSelectedIndex(std::int32_t AIndex) {
  FSelected = AIndex >= 0 && AIndex < static_cast<std::int32_t>(FEntries.size()) ? AIndex : -1;
}

TStructureType TSelectStructureModel::GetSelectedStructure() const {
  return FSelected < 0 ? TStructureType::fsNone : FEntries[static_cast<std::size_t>(FSelected)].Type;
}

}  // namespace qvx
