#include "materials/structural/StructMX_APG_BeamProperties.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_beamproperties {
constexpr TMXStoredParameterRow kRows[] = {
    {"Height", "Height", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"Width", "Width", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"I2Direct", "I_2# (direct)", mxrkDouble, qtLength4, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"I3Direct", "I_3# (direct)", mxrkDouble, qtLength4, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Properties", "CrossSectionType"},
    {"Properties", "PredefinedCrossSectionType"},
    {"Properties", "Diameter"},
    {"Properties", "Thickness"},
    {"Properties", "Height"},
    {"Properties", "Width"},
    {"Properties", "A"},
    {"Properties", "I2"},
    {"Properties", "I3"},
    {"Properties", "I"},
    {"Stiffness", "H2eq"},
    {"Stiffness", "H3eq"},
    {"Stiffness", "Aeq"},
    {"Stiffness", "W2eq"},
    {"Stiffness", "W3eq"},
};
// The shapes a section reads, for the relations of its values.
constexpr const char* kShape[] = {"Diameter", "Thickness",        "Height",
                                  "Width",    "CrossSectionType", "PredefinedCrossSectionType"};

std::vector<std::string> sectionGets(const char* ADirect) {
  std::vector<std::string> gets{ADirect};
  gets.insert(gets.end(), std::begin(kShape), std::end(kShape));
  return gets;
}

TMutabilityFunction userDefinedOnly() {
  return TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXStructural_CrossSectionType>("CrossSectionType",
                                                                                              {mxscstUserDefined});
}
}  // namespace structmx_apg_beamproperties

void TStructMX_APG_BeamProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void TStructMX_APG_BeamProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_beamproperties::kRows);
}

void TStructMX_APG_BeamProperties_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  AddInterfaceTo("Height", {}, {});
  AddInterfaceTo("Width", {}, {});
  const auto section = [this](const char* AName, const char* ACaption, TGetIPDoubleValue AGetter, const char* ADirect) {
    AddSelectorDependentSimpleValueDeclaration<TMXStructural_CrossSectionType>(AName, {}, ACaption, "CrossSectionType",
                                                                               mxscstPredefined, std::move(AGetter),
                                                                               mxscstUserDefined, ADirect, false);
  };
  section("A", "A", S::AGetter(), "ADirect");
  section("I2", "I_2#", S::I2Getter(), "I2Direct");
  section("I3", "I_3#", S::I3Getter(), "I3Direct");
  // A 2D model names the one second moment it uses "I": the same value as I2.
  AddDerivedDeclarationCopy("I2", "I", "I", false);
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  const TConfig hidden{ipkReadOnly, ipkNotPublished};
  H::AddDerivedDoubleWithUnitInRange(list, "H2eq", hidden, 0, kMXNoLimit, qtLength, S::H2eqGetter(), nullptr,
                                     "h_2,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "H3eq", hidden, 0, kMXNoLimit, qtLength, S::H3eqGetter(), nullptr,
                                     "h_3,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Aeq", hidden, 0, kMXNoLimit, qtArea, S::AeqGetter(), nullptr, "A_eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "W2eq", hidden, 0, kMXNoLimit, qtVolume, S::W2eqGetter(), nullptr,
                                     "W_2,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "W3eq", hidden, 0, kMXNoLimit, qtVolume, S::W3eqGetter(), nullptr,
                                     "W_3,eq#");
}

void TStructMX_APG_BeamProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_beamproperties::kRows, AEnumProc);
}

void TStructMX_APG_BeamProperties_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_beamproperties::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_BeamProperties_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("Height", F::GetPredefinedCrossSectionVisibilityGetter({mxspcstSolidRectangularBeam}));
  AEnumProc("Width",
            F::GetPredefinedCrossSectionVisibilityGetter({mxspcstSolidRectangularBeam, mxspcstMassiveSquareBeam}));
  AEnumProc("I", F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("I2", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("I3", F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_BeamProperties_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  using structmx_apg_beamproperties::userDefinedOnly;
  AEnumProc("A", userDefinedOnly());
  AEnumProc("I", F::Get2DSpecificMutabilityFunction(userDefinedOnly()));
  AEnumProc("I2", F::Get3DSpecificMutabilityFunction(userDefinedOnly()));
  AEnumProc("I3", F::Get3DSpecificMutabilityFunction(userDefinedOnly()));
}

void TStructMX_APG_BeamProperties_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  // Cables, which hold the shape choice but not this group, name their own.
  AEnumProc("PredefinedCrossSectionType", &TStructuralMaterialXSupport::GetAllowedCrossSectionTypeEnumValues);
}

void StructMX_APG_Register_BeamProperties() {
  using namespace structmx_apg_beamproperties;
  const TMXAPGClassRef group = APGClass<TStructMX_APG_BeamProperties>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_BeamProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_BeamProperties_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_BeamProperties_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_BeamProperties_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_BeamProperties_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "A", sectionGets("ADirect"), {"ADirect", "CrossSectionType"},
                                   {"CrossSectionType"});
  R::RegisterAPGParameterRelations(group, "I2", sectionGets("I2Direct"), {"I2Direct", "CrossSectionType"},
                                   {"CrossSectionType", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "I3", sectionGets("I3Direct"), {"I3Direct", "CrossSectionType"},
                                   {"CrossSectionType", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "I", {"I2"}, {"I2"}, {"ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "Height", {"PredefinedCrossSectionType"});
  R::RegisterAPGParameterConfigRelation(group, "Width", {"PredefinedCrossSectionType"});
  R::RegisterAPGParameterGetRelation(group, "H2eq", {"I2", "A"});
  R::RegisterAPGParameterGetRelation(group, "H3eq", {"I3", "A"});
  for (const char* name : {"Aeq", "W2eq", "W3eq"}) R::RegisterAPGParameterGetRelation(group, name, {"I2", "I3", "A"});
}

}  // namespace qvx
