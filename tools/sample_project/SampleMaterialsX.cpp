#include "tools/sample_project/SampleMaterialsX.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/UniqueID.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/DynamicValue.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Exceptions.h"

namespace qvx::sample {

namespace sample_materials_x {

// The root group of a soil model; null when the registries bind none.
TMXAPGClassRef RootOf(TMXSoil_MaterialModel AModel) {
  try {
    return TMaterialXRegistries::GetRootAPGFor(&TQvxSoilMaterialX::StaticClassType(),
                                               TValue::FromInteger(static_cast<std::int64_t>(AModel)));
  } catch (const Exception&) {
    return nullptr;
  }
}

// The root group of an elastic material of a structural class; null when the registries bind none.
TMXAPGClassRef ElasticRootOf(const TQvxMaterialXClass& AClass) {
  try {
    return TMaterialXRegistries::GetRootAPGFor(&AClass, TValue::FromInteger(static_cast<std::int64_t>(mxsmtElastic)));
  } catch (const Exception&) {
    return nullptr;
  }
}

// Writes AValue, given in the samples' units, to the derived property AName
// (the framework stores SI values).
void SetInSampleUnits(TQvxMaterialX* AMaterial, const std::string& AName, double AValue, const TSystemOfUnits& AUnits) {
  if (auto* property = dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetUserPropertyFrom(AMaterial, AName)))
    if (const TUnit_Abstract* unit = AUnits.GetUnit(property->GetQuantityType())) AValue = unit->ToSI(AValue);
  TMaterialXTools::SetUserPropertyValueFrom(AMaterial, AName, AValue);
}

// The framework's model of a sample soil's.
TMXSoil_MaterialModel ModelOf(TSampleSoilModel AModel) {
  switch (AModel) {
    case TSampleSoilModel::ssmLinearElastic: return mxsmmLinearElastic;
    case TSampleSoilModel::ssmHardeningSoil: return mxsmmHardeningSoil;
    case TSampleSoilModel::ssmHSSmall: return mxsmmHardeningSoilSmall;
    case TSampleSoilModel::ssmSoftSoil: return mxsmmSoftSoil;
    case TSampleSoilModel::ssmMohrCoulomb: break;
  }
  return mxsmmMohrCoulomb;
}

// Writes a stored value as it stands (SI units): a number, a switch (0 or 1) or an enumeration's ordinal.
void SetStored(TQvxMaterialX* AMaterial, const std::string& AName, double AValue) {
  TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AMaterial, AName);
  if (auto* number = dynamic_cast<TIPDouble*>(property)) number->SetValue(AValue);
  else if (auto* flag = dynamic_cast<TIPBoolean*>(property)) flag->SetValue(AValue != 0.0);
  else if (auto* choice = dynamic_cast<TIPEnumeration*>(property))
    choice->SetIntValue(static_cast<std::int32_t>(AValue));
}

// The stored values a sample soil keeps beside those the result side reads, as the soil of the classic
// material file keeps them: the classic program fills in the values behind the automatic choices (the
// grain fractions and Van Genuchten values of its default flow class, coarse; K0 by Jaky's formula;
// the residual interface strength as the interface's), and a project read from a classic file holds
// the choices a classic soil is converted with (the intrinsic methods, the suction and damping input,
// a permeability depending on the void ratio) and no bulk modulus of water of its own. So the samples
// open with the same values from either file.
void SetClassicKeptValues(TQvxMaterialX* AMaterial, const TSampleSoil& ASoil) {
  const double k0 = 1.0 - std::sin(ASoil.Phi * std::numbers::pi / 180.0);
  const std::pair<const char*, double> kept[] = {{"ClayFraction_direct", 10.0},
                                                 {"SiltFraction_direct", 13.0},
                                                 {"SandFraction", 77.0},
                                                 {"GenuchtenGaDirect", 3.83},
                                                 {"GenuchtenGlDirect", 1.25},
                                                 {"GenuchtenGnDirect", 1.3774},
                                                 {"SaturationResidualDirect", 0.025 / 0.403},
                                                 {"K0PrimaryDirect", k0},
                                                 {"K0SecondaryDirect", k0},
                                                 {"RInterResidualDirect", ASoil.RInter},
                                                 {"IntrinsicK0NCMethod", 0},
                                                 {"IntrinsicCSCCMethod", 1},
                                                 {"PsiMethod", 0},
                                                 {"RayleighDampingInputMethod", 0},
                                                 {"VoidRatioDependency", 1},
                                                 {"KwDirect", 0.0}};
  for (const auto& [name, value] : kept) SetStored(AMaterial, name, value);
}

// An elastic material of a structural class, as a user makes one: its class under the elastic root group,
// the type stored, then the values (in the samples' units) the class has.
QvxPtr<TQvxMaterialX> ElasticStructure(TQvxObjectManager& AManager, const TQvxMaterialXClass& AClass,
                                       TMXAPGClassRef ARoot, const std::string& AName,
                                       std::initializer_list<std::pair<const char*, double>> AValues,
                                       const TSystemOfUnits& AUnits) {
  QvxPtr<TQvxMaterialX> material = TMaterialXFactory::CreateMaterialXOfClass(&AManager, AName, &AClass, ARoot, nullptr);
  if (TMaterialXTools::GetInternalPropertyFrom(material.get(), "MaterialType"))
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(material.get(), "MaterialType", mxsmtElastic);
  TMaterialXTools::SetUserTextValueFrom(material.get(), "Identification", AName);
  for (const auto& [name, value] : AValues)
    if (TMaterialXTools::GetUserPropertyFrom(material.get(), name))
      SetInSampleUnits(material.get(), name, value, AUnits);
  return material;
}

}  // namespace sample_materials_x

bool WriteSampleMaterialsX(const std::string& AFileName, std::span<const TSampleSoil> ASoils,
                           const TSampleStructureMaterials2D* AStructures) {
  using namespace sample_materials_x;
  if (!IsMaterialFrameworkInUse()) return false;
  const TMXAPGClassRef none = RootOf(mxsmmNone);
  if (!none) return false;
  for (const TSampleSoil& soil : ASoils)
    if (!RootOf(ModelOf(soil.Model))) return false;
  const TMXAPGClassRef plateRoot = AStructures ? ElasticRootOf(TQvxPlateMaterialX::StaticClassType()) : nullptr;
  const TMXAPGClassRef anchorRoot = AStructures ? ElasticRootOf(TQvxAnchorMaterialX::StaticClassType()) : nullptr;
  // The samples' units: kN, m and days.
  TSystemOfUnits units;
  static_cast<TSimpleUnit*>(units.Length)->SetPresentationUnit("m");
  static_cast<TSimpleUnit*>(units.Force)->SetPresentationUnit("kN");
  static_cast<TSimpleUnit*>(units.Time)->SetPresentationUnit("day");
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
  using T = TMaterialXTools;
  for (const TSampleSoil& soil : ASoils) {
    // As a user makes one: a soil without model, then the model chosen.
    QvxPtr<TQvxMaterialX> material =
        TMaterialXFactory::CreateSoilMaterialXOfModel(&manager, soil.Name, ModelOf(soil.Model), nullptr);
    T::SetUserPropertyValueFrom(material.get(), "DrainageType",
                                TValue::FromInteger(static_cast<std::int64_t>(mxsdtDrained)));
    T::SetUserTextValueFrom(material.get(), "Identification", soil.Name);
    if (auto* colour = material->Property<TIPColor>("Colour")) colour->SetValue(soil.Colour);
    // The interface factor is typed; a factor of 1 is a rigid interface.
    if (soil.RInter != 1.0)
      T::SetUserPropertyValueFrom(material.get(), "InterfaceStrengthDetermination",
                                  TValue::FromInteger(static_cast<std::int64_t>(mxsismManual)));
    for (const auto& [name, value] : {std::pair<const char*, double>{"ElasticNu", soil.Nu},
                                      {"ERef", soil.ERef},
                                      {"gammaUnsat", soil.GammaUnsat},
                                      {"gammaSat", soil.GammaSat},
                                      {"phi", soil.Phi},
                                      {"cRef", soil.CRef},
                                      {"cInc", soil.CInc},
                                      {"VerticalRef", soil.YRef},
                                      {"Rinter", soil.RInter}})
      // A model without the value (linear elastic has no strength) keeps its default for it.
      if (soil.Model == TSampleSoilModel::ssmMohrCoulomb || T::GetUserPropertyFrom(material.get(), name))
        SetInSampleUnits(material.get(), name, value, units);
    SetClassicKeptValues(material.get(), soil);
    if (soil.UnfrozenWater) {
      T::SetUserPropertyValueFrom(material.get(), "PhaseChange", TValue::FromBoolean(true));
      T::SetUserPropertyValueFrom(material.get(), "UnfrozenWaterSaturationMethod",
                                  TValue::FromInteger(static_cast<std::int64_t>(mxsuwcmUserDefined)));
      if (auto* table = dynamic_cast<TIPAdvancedTable*>(
              TMaterialXTools::GetUserPropertyFrom(material.get(), "UnfrozenWaterSaturationTable")))
        TIPAdvancedTableHelper::SetTableValues(
            table, std::vector<double>(std::begin(SampleUnfrozenWater), std::end(SampleUnfrozenWater)));
    }
    list->Add(material.release());
  }
  if (plateRoot && anchorRoot) {
    const TSampleStructureMaterials2D& s = *AStructures;
    list->Add(ElasticStructure(manager, TQvxPlateMaterialX::StaticClassType(), plateRoot, s.PlateName,
                               {{"EA1", s.PlateEA}, {"EI", s.PlateEI}, {"w", s.PlateW}, {"StructNu", s.PlateNu}}, units)
                  .release());
    list->Add(ElasticStructure(manager, TQvxAnchorMaterialX::StaticClassType(), anchorRoot, s.AnchorName,
                               {{"EA", s.AnchorEA}, {"LSpacing", s.AnchorSpacing}}, units)
                  .release());
  }
  SaveMaterialXListToModelFile(*list, AFileName);
  return true;
}

}  // namespace qvx::sample
