#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "core/CachedCast.h"

#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

namespace qvx_soil_material_x {

std::shared_ptr<IUDSMParametersService>& service() {
  static std::shared_ptr<IUDSMParametersService> value;
  return value;
}

// A material without the soil-model property (a bare one, such as an undo
// backup before its tree is built) is not user-defined.
bool isUserDefined(TQvxMaterialX* AMaterialX) {
  auto* model = CachedDynamicCast<TIPEnumerationTyped<TMXSoil_MaterialModel>>(
      TMaterialXTools::GetInternalPropertyFrom(AMaterialX, "SoilModel"));
  return model && model->GetValue() == TMXSoil_MaterialModel::mxsmmUserDefined;
}

// The text of the persistent text property, or empty when the material has none.
bool nonEmptyText(TQvxMaterialX* AMaterialX, const std::string& AName, std::string& AText) {
  auto* text = CachedDynamicCast<TIPText>(TMaterialXTools::GetInternalPropertyFrom(AMaterialX, AName));
  if (!text) return false;
  AText = text->GetValue();
  return !AText.empty();
}

}  // namespace qvx_soil_material_x

using namespace qvx_soil_material_x;

TMXSoil_MaterialModel TQvxSoilMaterialX::GetSoilModel() {
  return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(this, "SoilModel");
}

std::string TQvxSoilMaterialX::GetSoilModelName() { return SoilMaterialModelToText(GetSoilModel()); }

void TQvxSoilMaterialX::SetUDSMParametersService(std::shared_ptr<IUDSMParametersService> AService) {
  service() = std::move(AService);
}

IUDSMParametersService* TQvxSoilMaterialX::UDSMParametersService() { return service().get(); }

void TQvxSoilMaterialX::InternalAssign(TQvxMaterialX* ASource) { InternalAssign_UDSMParameters(ASource); }

bool TQvxSoilMaterialX::StructuralWriteKeepsRoot(const TQvxIntrinsicProperty* AProperty, std::int64_t AOrdinal) const {
  if (!AProperty || AProperty->Name() != "SoilModel" || !RootAPGClass()) return false;
  try {
    return TMaterialXRegistries::GetRootAPGFor(&TQvxSoilMaterialX::StaticClassType(), TValue::FromInteger(AOrdinal)) ==
           RootAPGClass();
  } catch (const Exception&) {
    return false;
  }
}

void TQvxSoilMaterialX::InternalAssign_UDSMParameters(TQvxMaterialX* AValuesContainer) {
  // 1. and 2.
  if (!isUserDefined(AValuesContainer) || !isUserDefined(this)) return;
  // 3.
  std::string sourceDll;
  std::string sourceModel;
  if (!nonEmptyText(AValuesContainer, "DllFileDirect", sourceDll)) return;
  if (!nonEmptyText(AValuesContainer, "ModelInDLLDirect", sourceModel)) return;
  IUDSMParametersService* parameters = service().get();
  if (!parameters) return;
  // 4.
  const std::string ownDll = TMaterialXTools::GetInternalTextValueFrom(this, "DllFileDirect");
  const std::string ownModel = TMaterialXTools::GetInternalTextValueFrom(this, "ModelInDLLDirect");
  // 5.
  if (sourceDll != ownDll || sourceModel != ownModel) {
    parameters->CreateUserParameters(this, ownDll, ownModel, AValuesContainer);
    return;
  }
  // 6. Complete while every declared parameter is found; the enumeration runs to its end.
  bool complete = true;
  parameters->EnumerateUserParametersDeclarations(ownDll, ownModel, [&](const std::string& AName) {
    if (complete && !TMaterialXTools::GetInternalPropertyFrom(this, AName)) complete = false;
  });
  if (!complete) parameters->CreateUserParameters(this, ownDll, ownModel, AValuesContainer);
}

}  // namespace qvx
