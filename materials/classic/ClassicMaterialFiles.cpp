#include "materials/classic/ClassicMaterialFiles.h"

#include <memory>
#include <utility>

#include "loaders/resultfiles/DataLoaderServices.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/QvxMaterialList.h"

namespace qvx {

namespace {

TColorOfIndexFunc& colorLookup() {
  static TColorOfIndexFunc lookup;
  return lookup;
}

// The list behind the data model's handle; none for a list of another kind.
TQvxMaterialList* listOf(TQvxMaterialList_Virtual& AMaterials) {
  if (auto* handle = dynamic_cast<TQvxMaterialListHandle*>(&AMaterials)) return &handle->List();
  return dynamic_cast<TQvxMaterialList*>(&AMaterials);
}

class TClassicMaterialFiles : public IClassicMaterials {
public:
  void SetMaterialClientOptions(bool AIs3D, bool AAllowFlow, bool AAllowMultipleMaterials) override {
    TMaterialClient* client = MaterialClient();
    if (!client) return;
    client->SetIs3D(AIs3D);
    client->SetVerticalAxis(AIs3D ? caZAxis : caYAxis);
    client->SetAllowFlow(AAllowFlow);
    client->SetAllowFlowLinearUserDefined(AAllowFlow);
    client->SetAllowMultipleMaterials(AAllowMultipleMaterials);
  }

  bool ReadMaterialFile(const std::string& AMaterialFileName, TSystemOfUnits& ASystemOfUnits,
                        TQvxMaterialList_Virtual& AMaterials, bool AClearMaterials,
                        TMaterialFileReaderSettings ASettings) override {
    TQvxMaterialList* list = listOf(AMaterials);
    if (!list) return false;
    classicmat::TMaterialFileReaderSettings settings;
    if (ASettings.Contains(frsDontReadGUIDs)) settings.Include(classicmat::frsDontReadGUIDs);
    if (ASettings.Contains(frsExpandLoadCases)) settings.Include(classicmat::frsExpandLoadCases);
    TMaterialFileReader reader(AMaterialFileName, &ASystemOfUnits);
    const bool read = reader.Read(*list, AClearMaterials, settings);
    // A part of the file that its blocks could not hold is a problem of the load.
    if (!reader.Problems().empty()) throw EMaterialFileReader(reader.Problems().front());
    return read;
  }

  void MakeAllPropertiesReadOnly(TQvxMaterialList_Virtual& AMaterials) override {
    if (TQvxMaterialList* list = listOf(AMaterials))
      for (std::int32_t i = 0; i < list->Count(); ++i) list->GetMaterial(i)->MakeAllPropertiesReadOnly();
  }

  void CopyPresentationUnitsFrom(TQvxMaterialList_Virtual& AMaterials, const TSystemOfUnits& ASystemOfUnits) override {
    if (TQvxMaterialList* list = listOf(AMaterials)) list->CopyPresentationUnitsFrom(&ASystemOfUnits);
  }

  void SetDefaultStructuralColors(TQvxMaterialList_Virtual& AMaterials) override {
    TQvxMaterialList* list = listOf(AMaterials);
    if (list && colorLookup()) SetDefaultStructuralMaterialColors(*list, colorLookup());
  }
};

}  // namespace

void InstallClassicMaterialFiles(bool AInstall) {
  TDataLoaderServices::SetClassicMaterials(AInstall ? std::make_shared<TClassicMaterialFiles>() : nullptr);
}

void SetDefaultMaterialColorLookup(TColorOfIndexFunc ALookup) { colorLookup() = std::move(ALookup); }

}  // namespace qvx
