/*
 * Installs or removes a factory that builds a list of stub framework materials.
 * InstallMaterialXStubMaterialFactory changes only the Framework entry of the shared factory set;
 * the installed lambda later creates a list handle and has AddMaterial fill it. A material whose
 * root group or creation fails is left out, so the list can be shorter than the calls suggest.
 */
#include "materials/framework/results/MaterialXStubMaterials.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "model/datamodel/Materials.h"
#include "objects/DynamicValue.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace materialx_stub_materials {

// Adds a material of the class under the root bound to AModel (a soil model
// or a structural material type); nothing when there is none.
void AddMaterial(TQvxMaterialXList& AList, const TQvxMaterialXClass& AClass, std::int64_t AModel, bool ASoil) {
  // AModel is a number from one of two enumerations; ASoil tells which one, and so which property
  // receives it further down.
  TMXAPGClassRef root = nullptr;
  try {
    root = TMaterialXRegistries::GetRootAPGFor(&AClass, TValue::FromInteger(AModel));
  } catch (const Exception&) {
    return;
  }
  if (!root) return;
  QvxPtr<TQvxMaterialX> material;
  try {
    material = TMaterialXFactory::CreateMaterialXOfClass(nullptr, AClass.ClassName(), &AClass, root, nullptr);
    if (ASoil) {
      // The model is stored on the material as well as being used to find the root, so that both
      // agree.
      TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(material.get(), "SoilModel",
                                                                       static_cast<TMXSoil_MaterialModel>(AModel));
    } else if (TMaterialXTools::GetInternalPropertyFrom(material.get(), "MaterialType")) {
      TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(
          material.get(), "MaterialType", static_cast<TMXStructural_MaterialType>(AModel));
    }
  } catch (const Exception&) {  // a root whose groups are not all registered
    // The half-built material is still owned by the QvxPtr and never reaches the list.
    return;
  }
  // Ownership leaves the QvxPtr only here, after all steps that may be caught above.
  AList.Add(material.release());
}

}  // namespace materialx_stub_materials

void InstallMaterialXStubMaterialFactory(bool AInstall) {
  using namespace materialx_stub_materials;
  // Passing an empty set hands back the current one, so its other entries can be kept and put back
  // at the end. Until then no factory is installed.
  TStubMaterialFactories factories = SetStubMaterialFactories({});
  factories.Framework = nullptr;
  if (AInstall)
    factories.Framework = []() -> std::unique_ptr<TQvxMaterialXList_Virtual> {
      // The lambda captures nothing and makes a new handle on each call, so lists are not shared
      // between callers.
      auto handle = std::make_unique<TQvxMaterialXListHandle>(nullptr);
      // This reference points into the handle, which must stay alive while the list is filled.
      TQvxMaterialXList& list = handle->List();
      AddMaterial(list, TQvxSoilMaterialX::StaticClassType(), static_cast<std::int64_t>(mxsmmLinearElastic), true);
      const TQvxMaterialXClass* const elastic[] = {
          &TQvxAnchorMaterialX::StaticClassType(),       &TQvxBeamMaterialX::StaticClassType(),
          &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxCableMaterialX::StaticClassType(),
          &TQvxGeogridMaterialX::StaticClassType(),      &TQvxPlateMaterialX::StaticClassType()};
      for (const TQvxMaterialXClass* c : elastic) AddMaterial(list, *c, static_cast<std::int64_t>(mxsmtElastic), false);
      // Discontinuities are requested with the Mohr-Coulomb type, so they stay outside the elastic
      // loop.
      AddMaterial(list, TQvxDiscontinuityMaterialX::StaticClassType(), static_cast<std::int64_t>(mxsmtMohrCoulomb),
                  false);
      return handle;
    };
  SetStubMaterialFactories(std::move(factories));
}

}  // namespace qvx
