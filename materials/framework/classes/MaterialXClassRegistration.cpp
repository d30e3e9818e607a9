#include "materials/framework/classes/MaterialXClassRegistration.h"

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"

namespace qvx {

void RegisterMaterialXClassesForStorage() {
  if (!GetHiddenSetting("USE_LEGACY_MATERIALS")) {
    for (const TQvxObjectClass* materialClass :
         {static_cast<const TQvxObjectClass*>(&TQvxAnchorMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxBeamMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxCableMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxDiscontinuityMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxEmbeddedBeamMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxGeogridMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxPlateMaterialX::StaticClassType()),
          static_cast<const TQvxObjectClass*>(&TQvxSoilMaterialX::StaticClassType())})
      TQvxObjectClassRegistry::RegisterClassIfAbsent(materialClass);
  }
  std::string current;
  if (!TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName("CableBoltMat", current))
    TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility("CableBoltMat", "CableMat");
}

}  // namespace qvx
