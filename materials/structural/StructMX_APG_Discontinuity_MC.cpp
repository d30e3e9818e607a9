/*
 * Describes the stiffness and Mohr-Coulomb strength of a discontinuity as stored rows with derived
 * parameters on top. Derived parameters that share a stored name are plain interfaces, while the
 * residual strength factor depends on the strength method and the cohesion has a second derived
 * name. Separate tables fix the placement of the stored and the derived side. Registration joins
 * the parts and records what the two special parameters read and write.
 */
#include "materials/structural/StructMX_APG_Discontinuity_MC.h"

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_discontinuity_mc {
// The order here is the order of declaration; the persistent organizer passes kStoredOrder along
// for its own sequence. The categories in these rows apply to the stored side only.
constexpr TMXStoredParameterRow kRows[] = {
    {"NormalStiffness",
     "Normal stiffness, k_n#",
     mxrkDouble,
     qtVolumetricWeight,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Stiffness",
     {}},
    {"ShearStiffness",
     "Shear stiffness, k_s#",
     mxrkDouble,
     qtVolumetricWeight,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Stiffness",
     {}},
    {"StrengthMethod",
     "Strength method",
     MXRowEnumeration<TMXStructural_Discontinuity_StrengthMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsdstPeak),
     "Strength",
     {}},
    {"cRef", "Cohesion, c'", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"phi", "Friction angle, \u03c6' (phi)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Stiffness", {}},
    {"psi", "Dilatancy angle, \u03c8 (psi)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Stiffness", {}},
    {"GapClosure", "Consider gap closure", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Stiffness", {}},
    {"DiscontinuityTensileStrengthInternal",
     "Tensile strength",
     mxrkDouble,
     qtLinloadPerLength,
     0,
     0,
     MXDefault(0.0),
     "Strength",
     {ipkReadOnly, ipkNotPublished}},
    {"DiscontinuityFlowInternal",
     "Flow",
     MXRowEnumeration<TMXStructural_Discontinuity_FlowType>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsdftFullyPermeable),
     "Strength",
     {ipkReadOnly, ipkNotPublished}},
    {"ResidualStrengthFactorDirect",
     "RSF (direct)",
     mxrkDouble,
     qtDummy,
     0.01,
     1,
     MXDefault(1.0),
     "Strength",
     {ipkNotPublished}},
};
// Names the same ten parameters as kRows in another sequence, with the strength method and the
// internal values ahead of the cohesion and the angles. A row added to or renamed in kRows needs
// the same change here.
constexpr std::string_view kStoredOrder[] = {"NormalStiffness",
                                             "ShearStiffness",
                                             "StrengthMethod",
                                             "DiscontinuityTensileStrengthInternal",
                                             "DiscontinuityFlowInternal",
                                             "ResidualStrengthFactorDirect",
                                             "cRef",
                                             "phi",
                                             "psi",
                                             "GapClosure"};
// The cohesion, the two angles and the gap closure stand under "Strength" here but under
// "Stiffness" in the stored rows, so moving one on this side does not move its stored counterpart.
// The internal tensile strength and flow type have no entry, as they have no derived interface.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "NormalStiffness"},
    {"Stiffness", "ShearStiffness"},
    {"Strength", "StrengthMethod"},
    {"Strength", "cRef"},
    {"Strength", "phi"},
    {"Strength", "psi"},
    {"Strength", "ResidualStrengthFactor"},
    {"Strength", "GapClosure"},
    {"Strength", "zzzCRefOutput"},
};
}  // namespace structmx_apg_discontinuity_mc

void TStructMX_APG_Discontinuity_MC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_discontinuity_mc::kRows);
}

void TStructMX_APG_Discontinuity_MC_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using C = TCMXParametersConstructorFunctions;
  AddInterfaceTo("NormalStiffness", {}, {});
  AddInterfaceTo("ShearStiffness", {}, {});
  // The strength method gets a typed interface because its value is an enumeration; the names in
  // the loop below hold numbers or a switch and use the plain one.
  AddInterfaceToTypedEnumeration<TMXStructural_Discontinuity_StrengthMethod>("StrengthMethod");
  for (const char* name : {"cRef", "phi", "psi", "GapClosure"}) AddInterfaceTo(name, {}, {});
  // The stored factor survives a period of the Peak method.
  H::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "ResidualStrengthFactor", {}, 0.01, 1, qtDummy,
      [](TIPDouble* AProperty) {
        using T = TMaterialXTools;
        // With 0.6 stored, the Peak method reads 1.0, which means no reduction, and Peak and
        // Residual reads 0.6. The literal has to stay a double, because the lambda's return type
        // is deduced and both returns must agree.
        if (T::GetInternalEnumValueFrom<TMXStructural_Discontinuity_StrengthMethod>(AProperty, "StrengthMethod") ==
            mxsdstPeak)
          return 1.0;
        return T::GetInternalPropertyValueFrom(AProperty, "ResidualStrengthFactorDirect");
      },
      [](TIPDouble* AProperty, double AValue) {
        // Writes the stored factor whatever the method is. A value set during Peak is therefore
        // kept, but the getter shows it only once the method changes.
        TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "ResidualStrengthFactorDirect", AValue);
      },
      "Residual Strength Factor (RSF)");
  // This name has no stored row of its own. Its getter and setter both go to "cRef", so there is
  // no second cohesion that could drift away from the first.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "zzzCRefOutput", {ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     C::GetUserParameterGetter("cRef"), C::GetUserParameterSetter("cRef"),
                                     "cRefOutput");
}

void TStructMX_APG_Discontinuity_MC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_discontinuity_mc;
  EnumerateStoredPlacements(kRows, AEnumProc, kStoredOrder);
}

void TStructMX_APG_Discontinuity_MC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_discontinuity_mc::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Discontinuity_MC_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // Hides the factor for the Peak method, where the getter gives the constant 1 and an entered
  // value would have no visible result.
  AEnumProc("ResidualStrengthFactor",
            TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXStructural_Discontinuity_StrengthMethod>(
                "StrengthMethod", {mxsdstPeakAndResidual}));
}

void StructMX_APG_Register_Discontinuity_MC() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Discontinuity_MC>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Discontinuity_MC_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Discontinuity_MC_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Discontinuity_MC_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_MC_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_MC_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The derived factor reads and writes its stored twin under a different name, so the pair must
  // be stated. The strength method stands in the last list because the visibility rule depends on
  // it.
  R::RegisterAPGParameterRelations(group, "ResidualStrengthFactor", {"ResidualStrengthFactorDirect"},
                                   {"ResidualStrengthFactorDirect"}, {"StrengthMethod"});
  // Reading and writing both lead to "cRef", in line with the getter and setter given in the
  // declaration.
  R::RegisterAPGParameterGetAndSetRelation(group, "zzzCRefOutput", {"cRef"}, {"cRef"});
}

}  // namespace qvx
