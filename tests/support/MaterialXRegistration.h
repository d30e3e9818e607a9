// The program's start-up registration of every root and parameter group, for a
// test, and a list of materials of every soil model and structural class:
//
//   ScopedMaterialXRegistration registration(mxcgt2D);   // 2D client, everything registered
//   QvxPtr<TQvxMaterialXList> list = MakeMixedMaterialXList(24, &manager);
//
// ScopedMaterialXRegistration, inside a ScopedMaterialXFramework (empty
// registries, a client of the geometry given), runs the routine the program's
// start runs (RunParameterGroupRegistration); afterwards the registries,
// aliases, enabled types and client of before are back, and no soil model is
// left enabled. MakeMixedMaterialXList makes n materials "M1" ... "Mn" in turn
// of each kind of MixedMaterialXKinds() (every soil model with a root, then
// every structural class but discontinuities, elastic). Discontinuities are
// left out while their groups declare nothing: the builder refuses them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx::test {

class ScopedMaterialXRegistration {
public:
  explicit ScopedMaterialXRegistration(TMaterialXClientGeometryType AClient = mxcgt3D) : FFramework(AClient) {
    RunParameterGroupRegistration();
  }
  ~ScopedMaterialXRegistration() {
    TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels();
    TMaterialXIPMapRegistry::ClearRegistry();
  }
  ScopedMaterialXRegistration(const ScopedMaterialXRegistration&) = delete;
  ScopedMaterialXRegistration& operator=(const ScopedMaterialXRegistration&) = delete;

private:
  ScopedMaterialXFramework FFramework;
};

// One kind of material: a soil model (Class null) or a structural class with a type.
struct TMixedMaterialXKind {
  const TQvxMaterialXClass* Class = nullptr;
  TMXSoil_MaterialModel Model = mxsmmNone;
  TMXStructural_MaterialType Type = mxsmtNoMaterialType;
};

inline const std::vector<TMixedMaterialXKind>& MixedMaterialXKinds() {
  static const std::vector<TMixedMaterialXKind> kinds = [] {
    std::vector<TMixedMaterialXKind> all;
    for (const auto& binding : SoilRootGroupBindings()) all.push_back({nullptr, binding.first, mxsmtNoMaterialType});
    all.push_back({&TQvxAnchorMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    all.push_back({&TQvxBeamMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    all.push_back({&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    all.push_back({&TQvxCableMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    all.push_back({&TQvxGeogridMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    all.push_back({&TQvxPlateMaterialX::StaticClassType(), mxsmmNone, mxsmtElastic});
    return all;
  }();
  return kinds;
}

inline QvxPtr<TQvxMaterialX> MakeMixedMaterialX(const TMixedMaterialXKind& AKind, TQvxObjectManager* AManager,
                                                const std::string& AName) {
  if (!AKind.Class) return MakeSoilMaterialX(AKind.Model, {}, AManager, AName);
  return MakeStructuralMaterialX(*AKind.Class, AKind.Type, {}, AManager, AName);
}

inline QvxPtr<TQvxMaterialXList> MakeMixedMaterialXList(std::size_t ACount, TQvxObjectManager* AManager = nullptr) {
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(AManager, true);
  const auto& kinds = MixedMaterialXKinds();
  for (std::size_t i = 0; i < ACount; ++i)
    list->Add(MakeMixedMaterialX(kinds[i % kinds.size()], AManager, "M" + std::to_string(i + 1)).release());
  return list;
}

}  // namespace qvx::test
