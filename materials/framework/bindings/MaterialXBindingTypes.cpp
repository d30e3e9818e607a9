#include "materials/framework/bindings/MaterialXBindingTypes.h"

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Format.h"

namespace qvx {

std::string TMaterialXSubIdentifier::Identifier() const {
  if (IsEmpty()) return "";
  if (FOrdinal < 0 || static_cast<std::size_t>(FOrdinal) >= FCount) return std::to_string(FOrdinal);
  return std::string(FNames[FOrdinal]);
}

std::string DataTypeIdentifier(TMX_DataProviderDataType ADataType) { return std::string(EnumName(ADataType)); }
std::string DataIndexIdentifier(TMX_DataProviderIndex AIndex) { return std::string(EnumName(AIndex)); }

const TQvxMaterialXClass* GetConversionMaterialXClassOf(TQvxMaterialX* AMaterial, const TMaterialXRaiseProc& ARaise) {
  const TQvxMaterialXClass* classes[] = {
      &TQvxSoilMaterialX::StaticClassType(),    &TQvxAnchorMaterialX::StaticClassType(),
      &TQvxBeamMaterialX::StaticClassType(),    &TQvxEmbeddedBeamMaterialX::StaticClassType(),
      &TQvxGeogridMaterialX::StaticClassType(), &TQvxPlateMaterialX::StaticClassType()};
  for (const TQvxMaterialXClass* materialClass : classes)
    if (AMaterial->ClassType().InheritsFrom(*materialClass)) return materialClass;
  ARaise(Format("Unable to determine the material class for material of type %s", {AMaterial->ClassName()}));
  return nullptr;
}

TMaterialXSubIdentifier GetConversionMaterialXSubIdentifierOf(TQvxMaterialX* AMaterial,
                                                              const TMaterialXRaiseProc& ARaise) {
  static const std::string noModel = "Unable to determine the material sub-identifier for no material model!";
  if (AMaterial->ClassType().InheritsFrom(TQvxSoilMaterialX::StaticClassType())) {
    const auto model = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterial, "SoilModel");
    if (model == TMXSoil_MaterialModel::mxsmmNone) ARaise(noModel);
    return TMaterialXSubIdentifier::Of(model);
  }
  if (!AMaterial->ClassType().InheritsFrom(TQvxStructuralMaterialX::StaticClassType()))
    ARaise(Format("Unable to determine the material sub-identifier for material class of type %s!",
                  {AMaterial->ClassName()}));
  const auto type = TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AMaterial, "MaterialType");
  if (type == mxsmtNoMaterialType) ARaise(noModel);
  return TMaterialXSubIdentifier::Of(type);
}

}  // namespace qvx
