/*
 * Builds a controller for each supported pairing of a material class with a thermal flag, and
 * finds the one that suits a given material. RegisterControllers makes each through Create, which
 * fills the tab list before the registry receives the object. A tag struct supplies the name and
 * the tabs, so one template serves for all of them. A lookup runs from GetMaterialEditorController
 * through GetControllerFor to the registry, whose choice rests on GetSupportLevel.
 * RegisterControllers has to run first, as an empty registry has no controller to give.
 */
#include "materials/views/mx/MaterialXEditorControllers.h"

#include "core/Translate.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "runtime/CheckedMath.h"

namespace qvx {

namespace material_x_editor_controllers {

// Tabs of the soil and structural materials, in their order.
void AddSoilTabs(auto& AAdd, bool AThermal) {
  // The order of the calls fixes the tab indexes that EditorData takes. Interfaces and Initial are
  // 3 and 4 without the thermal tab, but 4 and 5 with it, so an index past Groundwater means
  // nothing without the flag.
  AAdd("General", TMXPropertyCollection_Soil_Derived_General::StaticClassType());
  AAdd("Mechanical", TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  AAdd("Groundwater", TMXPropertyCollection_Soil_Derived_Groundwater::StaticClassType());
  if (AThermal) AAdd("Thermal", TMXPropertyCollection_Soil_Derived_Thermal::StaticClassType());
  AAdd("Interfaces", TMXPropertyCollection_Soil_Derived_Interfaces::StaticClassType());
  AAdd("Initial", TMXPropertyCollection_Soil_Derived_InitialProperties::StaticClassType());
}

// The two flags are separate because groundwater does not follow from thermal. Thermal is tab 2
// for a plain structural material, but tab 3 for a discontinuity, which has Groundwater before it.
void AddStructuralTabs(auto& AAdd, bool AGroundwater, bool AThermal) {
  AAdd("General", TMXPropertyCollection_Structural_Derived_General::StaticClassType());
  AAdd("Mechanical", TMXPropertyCollection_Structural_Derived_Mechanical::StaticClassType());
  if (AGroundwater) AAdd("Groundwater", TMXPropertyCollection_Structural_Derived_Groundwater::StaticClassType());
  if (AThermal) AAdd("Thermal", TMXPropertyCollection_Structural_Derived_Thermal::StaticClassType());
}

// A controller of the material class M and the thermal flag; its tabs come from AFill.
template <class M, bool Thermal, class Tag>
class TTabController : public TMaterialXEditorController {
public:
  std::string ClassName() const override { return Tag::Name; }
  const TQvxMaterialXClass* GetMaterialClass() const override { return &M::StaticClassType(); }
  bool GetIsThermal() const override { return Thermal; }

protected:
  // Runs from Create once the object is complete; called from the base constructor, the virtual
  // call would not reach this override. Captions are translated here, once, so a controller keeps
  // the language that was active when it was made.
  void InitializeEditorData() override {
    // The lambda needs a name: Fill takes auto&, which does not bind to a temporary.
    auto add = [this](const char* ACaption, const TMXPropertyCollectionClass& AClass) {
      AddEditorData(TranslateText(ACaption), AClass);
    };
    Tag::Fill(add);
  }
};

struct SoilNonThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Soil_NonThermal";
  static void Fill(auto& AAdd) { AddSoilTabs(AAdd, false); }
};
struct SoilThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Soil_Thermal";
  static void Fill(auto& AAdd) { AddSoilTabs(AAdd, true); }
};
struct StructuralNonThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_NonThermal";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, false, false); }
};
struct StructuralThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_Thermal";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, false, true); }
};
struct EmbeddedPileThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_Thermal_EmbeddedPile";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, false, false); }
};
struct CableNonThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_NonThermal_Cable";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, false, false); }
};
struct DiscontinuityThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_Thermal_Discontinuity";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, true, true); }
};
struct DiscontinuityNonThermal {
  static constexpr const char* Name = "TMaterialXEditorController_Structural_NonThermal_Discontinuity";
  static void Fill(auto& AAdd) { AddStructuralTabs(AAdd, true, false); }
};

}  // namespace material_x_editor_controllers

// Ranks how closely this controller fits, a lower level being a closer fit and -1 meaning not at
// all. The own class with the other flag (1) still comes ahead of any ancestor, whose best level
// is 3.
int TMaterialXEditorController::GetSupportLevel(const TQvxMaterialXClass* AMaterialClass, bool AIsThermal) const {
  const TQvxMaterialXClass* own = GetMaterialClass();
  if (!AMaterialClass || !own) return -1;
  const bool sameFlag = AIsThermal == GetIsThermal();
  if (AMaterialClass == own) return sameFlag ? 0 : 1;
  if (!AMaterialClass->InheritsFrom(own)) return -1;
  int steps = 0;
  // The classes differ here and AMaterialClass inherits from own, so at least one step is counted.
  // Two steps give 4 with the matching flag and 102 + 2 = 104 without it; the gap of 100 puts a
  // distant ancestor with the right flag ahead of a near one with the wrong flag.
  for (const ClassInfo* c = AMaterialClass; c && c != own; c = c->ClassParent()) ++steps;
  return sameFlag ? steps + 2 : steps + 102;
}

const TMaterialEditorData& TMaterialXEditorController::EditorData(int AIndex) const {
  // The negative test has to come before the cast, which would turn -1 into a huge index.
  if (AIndex < 0 || AIndex >= EditorDataCount()) RaiseRangeError();
  return FEditorDataCollection[static_cast<std::size_t>(AIndex)];
}

void TMaterialXEditorController::AddEditorData(const std::string& ATabCaption,
                                               const TMXPropertyCollectionClass& AClass) {
  // Only the address of the class is kept, so AClass must outlive the controller; the static class
  // objects passed here do.
  FEditorDataCollection.emplace_back(ATabCaption, &AClass);
}

const TMaterialXEditorController* TMaterialXEditorControllerRegistry::GetControllerFor(
    const TQvxMaterialXClass* AMaterialClass, bool AIsThermal) {
  // The cast also carries a null result through, so callers must be ready for null.
  return dynamic_cast<const TMaterialXEditorController*>(GetAssociationObjectFor(AMaterialClass, AIsThermal));
}

void TMaterialXEditorControllerRegistry::RegisterControllers() {
  using namespace material_x_editor_controllers;
  // A second call would otherwise register every controller twice. The test looks at the whole
  // registry, so a controller registered from elsewhere beforehand would keep these from being
  // added.
  if (Count() > 0) return;
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxSoilMaterialX, false, SoilNonThermal>>());
  RegisterAssociationObject(TMaterialXEditorController::Create<TTabController<TQvxSoilMaterialX, true, SoilThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxStructuralMaterialX, false, StructuralNonThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxStructuralMaterialX, true, StructuralThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxEmbeddedBeamMaterialX, true, EmbeddedPileThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxCableMaterialX, false, CableNonThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxDiscontinuityMaterialX, true, DiscontinuityThermal>>());
  RegisterAssociationObject(
      TMaterialXEditorController::Create<TTabController<TQvxDiscontinuityMaterialX, false, DiscontinuityNonThermal>>());
}

// Takes the last entry each time, so the list is read afresh after it has shrunk and no index goes
// stale. Pointers obtained earlier from GetControllerFor must not be used afterwards.
void TMaterialXEditorControllerRegistry::UnregisterControllers() {
  while (Count() > 0) UnregisterAssociationObject(GetAssociationObjectList()[Count() - 1]);
}

const TMaterialXEditorController* GetMaterialEditorController(const TQvxMaterialX* AMaterial) {
  if (!AMaterial) return nullptr;
  // Looks up the material's run-time class, so a derived material reaches its own controller even
  // through a base pointer.
  return TMaterialXEditorControllerRegistry::GetControllerFor(&AMaterial->MaterialXClassType(),
                                                              MaterialXClient().IsThermalAvailable());
}

}  // namespace qvx
