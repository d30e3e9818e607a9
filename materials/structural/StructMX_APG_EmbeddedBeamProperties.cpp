/*
 * Declares the resistance and stiffness inputs of embedded beams and computes default stiffness
 * factors from the spacing and the cross-section. Row tables drive both the stored declarations
 * and their placement, with the two multi-linear tables added by hand between them. Each derived
 * stiffness factor reads either the computed default or its stored direct value, depending on the
 * shared "DefaultValues" switch. Writing a factor can turn that switch off, which affects all
 * three factors at once. The configuration group shows and unlocks inputs according to the
 * distribution, the geometry type and the switch, and the registration function records the
 * matching relations.
 */
#include "materials/structural/StructMX_APG_EmbeddedBeamProperties.h"

#include <cmath>
#include <string>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "materials/structural/StructMX_APG_Spacing.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Format.h"

namespace qvx {

namespace structmx_apg_embeddedbeamproperties {
// The enumeration row chooses the distribution, and the two limits after it apply to the linear
// one only. Both limits accept zero and have no upper bound.
constexpr TMXStoredParameterRow kAxialRows[] = {
    {"AxialSkinResistance",
     "Axial skin resistance",
     MXRowEnumeration<TMXStructural_AxialDistributionType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "AxialSkinResistance",
     {}},
    {"TSkinStartMax",
     "T_skin, start, max#",
     mxrkDouble,
     qtLinload,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "AxialSkinResistance",
     {}},
    {"TSkinEndMax", "T_skin, end, max#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "AxialSkinResistance", {}},
};
// Kept apart from the axial rows so that the multi-linear table can be declared and placed between
// them. This is the only resistance row with a preset value.
constexpr TMXStoredParameterRow kTMaxRows[] = {
    {"TMax", "T_max#", mxrkDouble, qtLinload, 0, kMXNoLimit, MXDefault(1e15), "AxialSkinResistance", {}},
};
// Mirrors the axial rows for the lateral direction. There is no lateral counterpart of "TMax", so
// the lateral table simply follows these rows.
constexpr TMXStoredParameterRow kLateralRows[] = {
    {"LateralResistance",
     "Lateral resistance",
     MXRowEnumeration<TMXStructural_LateralDistributionType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "LateralResistance",
     {}},
    {"TLatStartMax", "T_lat, start, max#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "LateralResistance", {}},
    {"TLatEndMax", "T_lat, end, max#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "LateralResistance", {}},
};
// The direct factors have no defaults. They are not needed while the switch is on, and a write
// through a derived factor fills all three before it is turned off.
constexpr TMXStoredParameterRow kOtherRows[] = {
    {"FMax", "F_max#", mxrkDouble, qtForce, 0, kMXNoLimit, kMXNoDefault, "BaseResistance", {}},
    {"DefaultValues", "Default values", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "InterfaceStiffnessFactor", {}},
    {"AxialStiffnessFactorDirect",
     "Axial stiffness factor (Direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfaceStiffnessFactor",
     {}},
    {"LateralStiffnessFactorDirect",
     "Lateral stiffness factor (Direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfaceStiffnessFactor",
     {}},
    {"BaseStiffnessFactorDirect",
     "Base stiffness factor (Direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfaceStiffnessFactor",
     {}},
};
// The table names are shared by declaration, placement, visibility and relations, and they must
// equal the literals in the derived placements.
constexpr const char* kAxialTable = "MultiLinearAxialSkinResistance";
constexpr const char* kLateralTable = "MultiLinearLateralResistance";

// The stiffness factors appear here under their derived names. The direct stores are left out,
// because they are reached through the factors.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"AxialSkinResistance", "AxialSkinResistance"},
    {"AxialSkinResistance", "TSkinStartMax"},
    {"AxialSkinResistance", "TSkinEndMax"},
    {"AxialSkinResistance", "MultiLinearAxialSkinResistance"},
    {"AxialSkinResistance", "TMax"},
    {"LateralResistance", "LateralResistance"},
    {"LateralResistance", "TLatStartMax"},
    {"LateralResistance", "TLatEndMax"},
    {"LateralResistance", "MultiLinearLateralResistance"},
    {"BaseResistance", "FMax"},
    {"InterfaceStiffnessFactor", "DefaultValues"},
    {"InterfaceStiffnessFactor", "AxialStiffnessFactor"},
    {"InterfaceStiffnessFactor", "LateralStiffnessFactor"},
    {"InterfaceStiffnessFactor", "BaseStiffnessFactor"},
};

// The factors, each with its store, in the order a frozen default is written.
struct TFactor {
  const char* Name;
  const char* Direct;
};
// The setter, the visibility rules and the mutability rules all loop over this table. A new factor
// also needs its own declaration, stored row, placement and relations, which are written out
// separately.
constexpr TFactor kFactors[] = {{"AxialStiffnessFactor", "AxialStiffnessFactorDirect"},
                                {"BaseStiffnessFactor", "BaseStiffnessFactorDirect"},
                                {"LateralStiffnessFactor", "LateralStiffnessFactorDirect"}};

// Lists everything a factor's getter may read: its direct store, the switch and the inputs of the
// default formula. If DefaultStiffnessFactor starts reading another parameter, its name belongs
// here too.
std::vector<std::string> factorGets(const char* ADirect) {
  return {
      ADirect, "DefaultValues", "LSpacing", "CrossSectionType", "PredefinedCrossSectionType", "Diameter", "Width", "I",
      "A"};
}

TVisibilityFunction in2D() { return TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg2D); }
}  // namespace structmx_apg_embeddedbeamproperties

using EmbeddedBeamConstructor = TStructMX_APG_EmbeddedBeamProperties_DerivedParametersConstructor;

double EmbeddedBeamConstructor::DefaultStiffnessFactor(TQvxObject* AObject, double ABase) {
  using T = TMaterialXTools;
  const double spacing = T::GetUserPropertyValueFrom(AObject, "LSpacing");
  // Stays zero if the section has no size yet, which the check before the final formula turns into
  // a factor of zero.
  double d = 0.0;
  const auto section = T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(AObject, "CrossSectionType");
  if (section == mxscstUserDefined) {
    const double a = T::GetUserPropertyValueFrom(AObject, "A");
    d = a == 0.0 ? 0.0 : std::sqrt(12.0 * T::GetUserPropertyValueFrom(AObject, "I") / a);
  } else if (section == mxscstPredefined) {
    const auto shape =
        T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
    // Round shapes use the diameter and the square beam its width. A shape without a single such
    // dimension throws, so reading a default factor fails for it instead of returning a number.
    if (shape == mxspcstSolidCircularBeam || shape == mxspcstCircularTube)
      d = T::GetUserPropertyValueFrom(AObject, "Diameter");
    else if (shape == mxspcstMassiveSquareBeam) d = T::GetUserPropertyValueFrom(AObject, "Width");
    else throw EMXParametersConstructor(Format("Unexpected predefined beam type: %s", {std::string(EnumName(shape))}));
  } else {
    throw EMXParametersConstructor(Format("Unexpected beam type: %s", {std::to_string(static_cast<int>(section))}));
  }
  // A zero spacing would raise zero to a negative power and give infinity. Returning zero keeps
  // the factor finite while inputs are still incomplete.
  if (spacing == 0.0 || d == 0.0) return 0.0;
  return ABase * std::pow(spacing / d, -0.75);
}

// Builds the getter and setter for one factor; the three factors differ only in their names,
// caption and base value.
void EmbeddedBeamConstructor::AddStiffnessFactorDeclaration(const std::string& AName, const std::string& ADirectName,
                                                            const std::string& ACaption, double ABase) {
  using T = TMaterialXTools;
  // The names and the base are captured by copy because the declaration keeps the lambdas after
  // this function has returned. The default is computed at each read and never stored by the
  // getter, so it follows changes to the spacing or section.
  TGetIPDoubleValue getter = [ADirectName, ABase](TIPDouble* AProperty) {
    if (T::GetInternalBooleanValueFrom(AProperty, "DefaultValues")) return DefaultStiffnessFactor(AProperty, ABase);
    return T::GetInternalPropertyValueFrom(AProperty, ADirectName);
  };
  // AName is a std::string, so the comparison in the loop below compares text and not pointers.
  TSetIPDoubleValue setter = [AName, ADirectName](TIPDouble* AProperty, double AValue) {
    // Needed because the switch is shared. With defaults of 2.5, 2.5 and 25 shown, writing 1 to
    // the axial factor stores 2.5 for lateral and 25 for base, so only the axial value changes.
    if (T::GetInternalBooleanValueFrom(AProperty, "DefaultValues")) {
      // Keep what the other two show; they are read before the switch.
      for (const auto& factor : structmx_apg_embeddedbeamproperties::kFactors)
        if (AName != factor.Name)
          T::SetInternalPropertyValueFrom(AProperty, factor.Direct,
                                          T::GetUserPropertyValueFrom(AProperty, factor.Name));
      // Were this done before the loop, the other getters would return their old direct stores,
      // and the shown defaults would be lost.
      T::SetInternalBooleanValueFrom(AProperty, "DefaultValues", false);
    }
    // Runs in both modes. If the switch was already off, this is the only store that changes.
    T::SetInternalPropertyValueFrom(AProperty, ADirectName, AValue);
  };
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), AName, {}, 0, kMXNoLimit, qtDummy, std::move(getter), std::move(setter), ACaption);
}

void TStructMX_APG_EmbeddedBeamProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The default formula reads the spacing and the section dimensions, none of which this group
  // declares itself.
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamProperties, TStructMX_APG_Spacing>(AEnumProc);
}

// The declaration order matches the order in which the persistent organizer places the parameters;
// keep the two in step when adding one.
void TStructMX_APG_EmbeddedBeamProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_embeddedbeamproperties;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  DeclareStoredParameters(list, kAxialRows);
  // Tables have their own property classes and do not fit the row format, so they are added to the
  // list directly.
  list->Add(kAxialTable, &TIPMultiLinearAxialResistanceTable::StaticClassType(), {},
            "Multi-linear axial skin resistance");
  DeclareStoredParameters(list, kTMaxRows);
  DeclareStoredParameters(list, kLateralRows);
  list->Add(kLateralTable, &TIPMultiLinearLateralResistanceTable::StaticClassType(), {},
            "Multi-linear lateral resistance");
  DeclareStoredParameters(list, kOtherRows);
}

// Enumerations and tables need their own kinds of interface, while plain numbers and the switch
// use the general one.
void EmbeddedBeamConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_embeddedbeamproperties;
  AddInterfaceToTypedEnumeration<TMXStructural_AxialDistributionType>("AxialSkinResistance");
  AddInterfaceTo("TSkinStartMax", {}, {});
  AddInterfaceTo("TSkinEndMax", {}, {});
  AddInterfaceToAdvancedTable(kAxialTable);
  AddInterfaceTo("TMax", {}, {});
  AddInterfaceToTypedEnumeration<TMXStructural_LateralDistributionType>("LateralResistance");
  AddInterfaceTo("TLatStartMax", {}, {});
  AddInterfaceTo("TLatEndMax", {}, {});
  AddInterfaceToAdvancedTable(kLateralTable);
  AddInterfaceTo("FMax", {}, {});
  AddInterfaceTo("DefaultValues", {}, {});
  // Axial and lateral share the base 2.5 and so show equal defaults. The base factor uses 25 and
  // is ten times as large for the same section and spacing.
  AddStiffnessFactorDeclaration("AxialStiffnessFactor", "AxialStiffnessFactorDirect", "Axial stiffness factor", 2.5);
  AddStiffnessFactorDeclaration("LateralStiffnessFactor", "LateralStiffnessFactorDirect", "Lateral stiffness factor",
                                2.5);
  AddStiffnessFactorDeclaration("BaseStiffnessFactor", "BaseStiffnessFactorDirect", "Base stiffness factor", 25.0);
}

void TStructMX_APG_EmbeddedBeamProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_embeddedbeamproperties;
  // Row by row: distance, resistance.
  const auto table = [&](const char* ACategory, const char* AName) {
    // The flat list holds two rows of two values, giving a resistance that rises from 0 at
    // distance 0 to 1000 at distance 1.
    AEnumProc(ACategory, AName, mxpctPersistent, CreateDefaultValuesForAdvancedTable({0.0, 0.0, 1.0, 1000.0}));
  };
  EnumerateStoredPlacements(kAxialRows, AEnumProc);
  table("AxialSkinResistance", kAxialTable);
  EnumerateStoredPlacements(kTMaxRows, AEnumProc);
  EnumerateStoredPlacements(kLateralRows, AEnumProc);
  table("LateralResistance", kLateralTable);
  EnumerateStoredPlacements(kOtherRows, AEnumProc);
}

void TStructMX_APG_EmbeddedBeamProperties_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_embeddedbeamproperties::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_EmbeddedBeamProperties_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using namespace structmx_apg_embeddedbeamproperties;
  using F = TMXIPConfigurationFunctions;
  // Shows an input only while the axial distribution equals the given type. There is no geometry
  // condition, so the axial inputs also appear outside 2D.
  const auto axial = [](TMXStructural_AxialDistributionType AType) {
    return F::GetEnumVisibilityGetter<TMXStructural_AxialDistributionType>("AxialSkinResistance", {AType});
  };
  // Combines the distribution check with the 2D restriction, because the lateral chooser is itself
  // hidden outside 2D and its inputs must not remain visible without it.
  const auto lateral = [](TMXStructural_LateralDistributionType AType) {
    return F::Get2DSpecificVisibilityFunction(
        F::GetEnumVisibilityGetter<TMXStructural_LateralDistributionType>("LateralResistance", {AType}));
  };
  AEnumProc("TSkinStartMax", axial(mxasdtLinear));
  AEnumProc("TSkinEndMax", axial(mxasdtLinear));
  AEnumProc(kAxialTable, axial(mxasdtMultiLinear));
  AEnumProc("TMax", axial(mxasdtLayerDependent));
  AEnumProc("LateralResistance", in2D());
  AEnumProc("TLatStartMax", lateral(mxslrtLinear));
  AEnumProc("TLatEndMax", lateral(mxslrtLinear));
  AEnumProc(kLateralTable, lateral(mxslrtMultiLinear));
  AEnumProc("DefaultValues", in2D());
  for (const auto& factor : kFactors) AEnumProc(factor.Name, in2D());
}

void TStructMX_APG_EmbeddedBeamProperties_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // The second argument is the switch value at which a factor can be edited, so it unlocks when
  // "DefaultValues" is false.
  for (const auto& factor : structmx_apg_embeddedbeamproperties::kFactors)
    AEnumProc(factor.Name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("DefaultValues", false));
}

void StructMX_APG_Register_EmbeddedBeamProperties() {
  using namespace structmx_apg_embeddedbeamproperties;
  const TMXAPGClassRef group = APGClass<TStructMX_APG_EmbeddedBeamProperties>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_EmbeddedBeamProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) { return std::make_unique<EmbeddedBeamConstructor>(AReference); },
      &TStructMX_APG_EmbeddedBeamProperties_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeamProperties_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeamProperties_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The lists give, in turn, what the factor reads, what it writes, and what its visibility and
  // mutability depend on. The last one names the switch for mutability and the geometry for
  // visibility.
  R::RegisterAPGParameterRelations(group, "AxialStiffnessFactor", factorGets("AxialStiffnessFactorDirect"),
                                   {"AxialStiffnessFactorDirect", "DefaultValues"},
                                   {"DefaultValues", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "LateralStiffnessFactor", factorGets("LateralStiffnessFactorDirect"),
                                   {"LateralStiffnessFactorDirect", "DefaultValues"},
                                   {"DefaultValues", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "BaseStiffnessFactor", factorGets("BaseStiffnessFactorDirect"),
                                   {"BaseStiffnessFactorDirect", "DefaultValues"}, {"DefaultValues", "ClientGeometry"});
  // These depend only on the chosen axial distribution, in line with their visibility rule.
  for (const char* name : {"TSkinStartMax", "TSkinEndMax", kAxialTable, "TMax"})
    R::RegisterAPGParameterConfigRelation(group, name, {"AxialSkinResistance"});
  // The geometry is listed besides the distribution because both decide whether a lateral input is
  // shown.
  for (const char* name : {"TLatStartMax", "TLatEndMax", kLateralTable})
    R::RegisterAPGParameterConfigRelation(group, name, {"LateralResistance", "ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "LateralResistance", {"ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "DefaultValues", {"ClientGeometry"});
}

}  // namespace qvx
