/*
 * Declares the stored and derived parameters of the concrete group, places them under headings and
 * registers how they depend on one another. The table kRows drives both the declaration and the
 * placement of the stored values; the derived constructor shows some of them under the same name
 * and others under a new one, such as tHyd for ThydDirect. The configuration group turns the
 * switches and the strength function into rules for what is shown and editable.
 * SoilMX_APG_Register_Concrete hands these classes and the relations to the registry. Parameters
 * are tied together by name strings, so a renamed parameter has to change in the tables,
 * constructors, rules and relations together.
 */
#include "materials/soil/SoilMX_APG_Concrete.h"

#include <memory>
#include <string>
#include <utility>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_User_Nu.h"
#include "materials/soil/SoilMX_APG_User_Psi.h"

namespace qvx {

namespace soilmx_apg_concrete {

// One day and a tenth, and 28 days, in seconds.
constexpr double kMinHydrationTime = 95040.0;
// 95040 is 1.1 x 86400 and 2419200 is 28 x 86400. The lower limit serves the stored ThydDirect and
// again the derived tHyd, which keeps the two ranges equal; the 28 days are the default of
// ThydDirect.
constexpr double kHydrationTime = 2419200.0;

// A row holds name, caption, kind, quantity, lower and upper limit, default, heading and flags.
// The switches and the enumeration carry 0 and 0 as limits, since a range means nothing for them.
// The strain rows end at 0, so a strain of 0.002 in compression is entered as -0.002. Names such
// as E1E28RationDirect must be kept letter for letter, because the derived constructor and the
// relations look them up by the same string.
constexpr TMXStoredParameterRow kRows[] = {
    {"E28", "E_28", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"ConcreteNu", "\u03bd (nu)", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
    {"fC28", "f_c,28#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Compression", {}},
    {"fC0N", "f_c0n#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "Compression", {}},
    {"fCFN", "f_cfn#", mxrkDouble, qtDummy, 0.05, 1, kMXNoDefault, "Compression", {}},
    {"fCUN", "f_cun#", mxrkDouble, qtDummy, 0.05, 1, kMXNoDefault, "Compression", {}},
    {"GC28", "G_c,28#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Compression", {}},
    {"phiMax", "\u03c6_max#", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Compression", {}},
    {"ConcretePsi", "\u03c8", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Compression", {}},
    {"gammatFC", "\u03b3_fc#", mxrkDouble, qtDummy, 1, kMXNoLimit, kMXNoDefault, "Compression", {}},
    {"fT28", "f_t,28#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Tension", {}},
    {"fTUN", "f_tun#", mxrkDouble, qtDummy, 0.001, 1, kMXNoDefault, "Tension", {}},
    {"GT28", "G_t,28#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Tension", {}},
    {"gammaFT", "\u03b3_ft#", mxrkDouble, qtDummy, 1, kMXNoLimit, kMXNoDefault, "Tension", {}},
    {"TimeDependentMechanicalProperties",
     "Time-dependent mechanical properties",
     mxrkBoolean,
     qtDummy,
     0,
     0,
     MXDefault(false),
     "TimeDependency",
     {}},
    {"ThydDirect",
     "t_hyd# (direct)",
     mxrkDouble,
     qtTime,
     kMinHydrationTime,
     kMXNoLimit,
     MXDefault(kHydrationTime),
     "TimeDependency",
     {}},
    {"E1E28RationDirect",
     "E_1# / E_28# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     1,
     MXDefault(1.0),
     "TimeDependencyStiffness",
     {}},
    {"StrengthFunction",
     "Strength function",
     MXRowEnumeration<TMXSoil_StrengthFunction>(),
     qtDummy,
     0,
     0,
     MXDefault(mxssfCEBFIP),
     "TimeDependencyStrength",
     {}},
    {"Fc1Fc28RatioDirect",
     "f_c,1# / f_c,28# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     1,
     MXDefault(1.0),
     "TimeDependencyStrength",
     {}},
    {"EpsCpPDirect", "\u03b5^p#_cp# (direct)", mxrkDouble, qtDummy, -kMXNoLimit, 0, kMXNoDefault, "Ductility", {}},
    {"aDuct", "a_duct#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Ductility", {}},
    {"EpsCp1hPDirect",
     "\u03b5^p#_cp,1h# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     0,
     kMXNoDefault,
     "TimeDependencyDuctility",
     {}},
    {"EpsCp8hPDirect",
     "\u03b5^p#_cp,8h# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     0,
     kMXNoDefault,
     "TimeDependencyDuctility",
     {}},
    {"EpsCp24hPDirect",
     "\u03b5^p#_cp,24h# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     0,
     kMXNoDefault,
     "TimeDependencyDuctility",
     {}},
    {"IncludeShrinkage",
     "Include shrinkage",
     mxrkBoolean,
     qtDummy,
     0,
     0,
     MXDefault(false),
     "TimeDependencyShrinkage",
     {}},
    {"EpsInfiniteShrDirect",
     "\u03b5^shr#_\u221e# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     0,
     kMXNoDefault,
     "TimeDependencyShrinkage",
     {}},
    {"T50ShrPDirect",
     "t^shr#_50# (direct)",
     mxrkDouble,
     qtTime,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "TimeDependencyShrinkage",
     {}},
    {"IncludeCreep", "Include creep", mxrkBoolean, qtDummy, 0, 0, MXDefault(false), "TimeDependencyCreep", {}},
    {"PhiCrDirect", "\u03c6^cr# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "TimeDependencyCreep", {}},
    {"T50CrDirect", "t^cr#_50# (direct)", mxrkDouble, qtTime, 0, kMXNoLimit, kMXNoDefault, "TimeDependencyCreep", {}},
};

// The stored parameters the derived ones show under the same name, in declaration order.
constexpr const char* kCopies[] = {"E28",  "ConcreteNu", "fC28",   "fC0N",        "fCFN",
                                   "fCUN", "GC28",       "phiMax", "ConcretePsi", "gammatFC",
                                   "fT28", "fTUN",       "GT28",   "gammaFT",     "TimeDependentMechanicalProperties"};

// These are derived names, so tHyd stands here where kRows has ThydDirect. The ductility heading
// comes before the time-dependent ones, unlike in kRows. K0Primary, nu and psi are declared by the
// derived constructor but have no row, so this table gives them no place.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "E28"},
                                                         {"Stiffness", "ConcreteNu"},
                                                         {"Compression", "fC28"},
                                                         {"Compression", "fC0N"},
                                                         {"Compression", "fCFN"},
                                                         {"Compression", "fCUN"},
                                                         {"Compression", "GC28"},
                                                         {"Compression", "phiMax"},
                                                         {"Compression", "ConcretePsi"},
                                                         {"Compression", "gammatFC"},
                                                         {"Tension", "fT28"},
                                                         {"Tension", "fTUN"},
                                                         {"Tension", "GT28"},
                                                         {"Tension", "gammaFT"},
                                                         {"Ductility", "epsCPP"},
                                                         {"Ductility", "aDuct"},
                                                         {"TimeDependency", "TimeDependentMechanicalProperties"},
                                                         {"TimeDependency", "tHyd"},
                                                         {"TimeDependencyStiffness", "E1E28Ratio"},
                                                         {"TimeDependencyStrength", "StrengthFunction"},
                                                         {"TimeDependencyStrength", "fC1fC28Ratio"},
                                                         {"TimeDependencyDuctility", "epsPCP1H"},
                                                         {"TimeDependencyDuctility", "epsPCP8H"},
                                                         {"TimeDependencyDuctility", "epsPCP24H"},
                                                         {"TimeDependencyShrinkage", "IncludeShrinkage"},
                                                         {"TimeDependencyShrinkage", "epsInfiniteShr"},
                                                         {"TimeDependencyShrinkage", "tShr50"},
                                                         {"TimeDependencyCreep", "IncludeCreep"},
                                                         {"TimeDependencyCreep", "phiCr"},
                                                         {"TimeDependencyCreep", "tCr50"}};

// Shared by the strength ratio test, the configuration rules and the relations. The same text is
// written out in kRows, kCopies and kDerivedPlacements, which have to change with it.
constexpr const char* kTimeDependency = "TimeDependentMechanicalProperties";

// True when both conditions hold: the switch is on and the strength function is mxssfCEBFIP. With
// the switch off the result is false whatever the function is, and the enumeration is not read at
// all because of the short circuit. Visibility and mutability of fC1fC28Ratio both ask this one
// test, so they cannot drift apart.
bool StrengthRatioApplies(TQvxMaterialX* AMaterial) {
  return TMaterialXTools::GetUserBooleanValueFrom(AMaterial, kTimeDependency) &&
         TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_StrengthFunction>(AMaterial, "StrengthFunction") ==
             mxssfCEBFIP;
}

}  // namespace soilmx_apg_concrete

// Names the groups whose parameters this one builds on. The relations below use names that kRows
// does not hold, such as OCR and K0Determination.
void TSoilMX_APG_Concrete::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_User_Psi, TSoilMX_APG_User_Nu>(AEnumProc);
}

void TSoilMX_APG_Concrete_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_concrete::kRows);
}

// Builds the declarations in one fixed sequence: plain copies first, then the values with a stored
// counterpart under another name, then K0 and the two aliases. A stored value reaches the derived
// side only if it is named here, so a new row in kRows needs a matching line in this method or in
// kCopies.
void TSoilMX_APG_Concrete_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  namespace g = soilmx_apg_concrete;
  auto* list = GetDeclarations();
  for (const char* name : g::kCopies) AddInterfaceTo(name, {}, {});
  // Declares a derived number on top of the stored parameter ADirect. Writing goes straight to
  // ADirect; reading does too when AGetter is null, otherwise AGetter decides what is shown.
  auto stored = [list](const char* AName, const char* ACaption, double AMin, double AMax, TQuantityType AQuantity,
                       TGetIPDoubleValue AGetter, const char* ADirect) {
    // AGetter is tested before it is moved from, as the condition of ?: is evaluated first. It is
    // the lambda's own copy, so the move affects no caller.
    H::AddDerivedDoubleWithUnitInRange(list, AName, {}, AMin, AMax, AQuantity,
                                       AGetter ? std::move(AGetter) : CF::GetInternalParameterGetter(ADirect),
                                       CF::GetInternalParameterSetter(ADirect), ACaption);
  };
  // The null getter makes this a plain view: a written 172800 s (two days) is stored in ThydDirect
  // and read back from there.
  stored("tHyd", "t_hyd#", g::kMinHydrationTime, kMXNoLimit, qtTime, nullptr, "ThydDirect");
  // With its own getter, reading and writing are no longer mirror images: a write lands in
  // E1E28RationDirect, while a read returns what the getter makes of it. The strength ratio, the
  // shrinkage values and the creep values below follow the same pattern.
  stored("E1E28Ratio", "E_1# / E_28#", 0, 1, qtDummy, SF::GetE1E28RatioGetter(), "E1E28RationDirect");
  // Declared with its enumeration type instead of through the plain copies, which is why
  // StrengthFunction is missing from kCopies.
  AddInterfaceToTypedEnumeration<TMXSoil_StrengthFunction>("StrengthFunction");
  stored("fC1fC28Ratio", "f_c,1# / f_c,28#", 0, 1, qtDummy, SF::GetFc1Fc28RatioGetter(), "Fc1Fc28RatioDirect");
  // Not declared through the helper above, because that one always writes a single stored value.
  // Here the read comes from EpsCpPDirect alone, while the setter also reaches the strains at 1, 8
  // and 24 hours; the relation registered for epsCPP lists the same four targets.
  H::AddDerivedDoubleWithUnitInRange(list, "epsCPP", {}, -kMXNoLimit, 0, qtDummy,
                                     CF::GetInternalParameterGetter("EpsCpPDirect"), SF::GetEpsCpPSetter(),
                                     "\u03b5^p#_cp#");
  AddInterfaceTo("aDuct", {}, {});
  stored("epsPCP1H", "\u03b5^p#_cp,1h#", -kMXNoLimit, 0, qtDummy, nullptr, "EpsCp1hPDirect");
  stored("epsPCP8H", "\u03b5^p#_cp,8h#", -kMXNoLimit, 0, qtDummy, nullptr, "EpsCp8hPDirect");
  stored("epsPCP24H", "\u03b5^p#_cp,24h#", -kMXNoLimit, 0, qtDummy, nullptr, "EpsCp24hPDirect");
  AddInterfaceTo("IncludeShrinkage", {}, {});
  stored("epsInfiniteShr", "\u03b5^shr#_\u221e#", -kMXNoLimit, 0, qtDummy, SF::GetEpsInfShrGetter(),
         "EpsInfiniteShrDirect");
  stored("tShr50", "t^shr#_50#", 0, kMXNoLimit, qtTime, SF::GetT50ShrPGetter(), "T50ShrPDirect");
  AddInterfaceTo("IncludeCreep", {}, {});
  stored("phiCr", "\u03c6^cr#", 0, kMXNoLimit, qtDummy, SF::GetPhiCrGetter(), "PhiCrDirect");
  stored("tCr50", "t^cr#_50#", 0, kMXNoLimit, qtTime, SF::GetT50CrGetter(), "T50CrDirect");
  // The concrete getter replaces a friction angle with phiMax as the source of K0, as the relation
  // of K0Primary shows.
  AddK0PrimaryDeclaration(SF::K0XConcreteGetter());
  // An unpublished second name for ConcreteNu, so that code asking for the general name nu also
  // works with this group. It goes through the derived ConcreteNu, not the stored one, and repeats
  // its range of 0 to 0.499.
  H::AddDerivedDoubleWithUnitInRange(list, "nu", {ipkNotPublished}, 0, 0.499, qtDummy,
                                     CF::GetUserParameterGetter("ConcreteNu"), CF::GetUserParameterSetter("ConcreteNu"),
                                     "\u03bd (nu)");
  // The same arrangement for the dilatancy angle: psi reads and writes the derived ConcretePsi
  // with its range of 0 to 90 degrees.
  H::AddDerivedDoubleWithUnitInRange(list, "psi", {ipkNotPublished}, 0, 90, qtAngle,
                                     CF::GetUserParameterGetter("ConcretePsi"),
                                     CF::GetUserParameterSetter("ConcretePsi"), "\u03c8 (psi)");
}

// Takes the headings from the rows that also declare the parameters, so a new stored row is placed
// without a second table.
void TSoilMX_APG_Concrete_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_concrete::kRows, AEnumProc);
}

// Works from a separate table, so a new derived parameter has to be added to kDerivedPlacements as
// well as to the constructor.
void TSoilMX_APG_Concrete_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_concrete::kDerivedPlacements, AEnumProc);
}

// The returned function captures nothing and tests the material it is given at each call, so the
// answer follows later changes of the switch or the strength function.
TVisibilityFunction TSoilMX_APG_Concrete_IPConfigGroup::GetFc1Fc28RatioVisibilityFunction() {
  return [](TQvxMaterialX* AMaterial) {
    return soilmx_apg_concrete::StrengthRatioApplies(AMaterial) ? mxvVisible : mxvHidden;
  };
}

// Uses the same test as the visibility function, so the ratio is editable exactly when it is
// visible under these two rules.
TMutabilityFunction TSoilMX_APG_Concrete_IPConfigGroup::GetFc1Fc28RatioMutabilityFunction() {
  return [](TQvxMaterialX* AMaterial) {
    return soilmx_apg_concrete::StrengthRatioApplies(AMaterial) ? mxmMutable : mxmReadOnly;
  };
}

// Ties editing to the switches. The second argument of the boolean getters is the switch value at
// which the parameter can be edited, so true and false give opposite rules.
void TSoilMX_APG_Concrete_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  const char* timeDependency = soilmx_apg_concrete::kTimeDependency;
  AEnumProc("E1E28Ratio", F::GetBooleanMutabilityGetter(timeDependency, true));
  // Shrinkage and creep follow their own switches, not the time dependency switch. They get no
  // visibility rule in this group, so with the switch off these rules lock the values but do not
  // hide them.
  for (const char* name : {"epsInfiniteShr", "tShr50"})
    AEnumProc(name, F::GetBooleanMutabilityGetter("IncludeShrinkage", true));
  for (const char* name : {"tCr50", "phiCr"}) AEnumProc(name, F::GetBooleanMutabilityGetter("IncludeCreep", true));
  for (const char* name : {"tHyd", "StrengthFunction"})
    AEnumProc(name, F::GetBooleanMutabilityGetter(timeDependency, true));
  // The one rule here with false: the single peak strain is editable while time dependency is off,
  // and the three strains by age take over once it is on.
  AEnumProc("epsCPP", F::GetBooleanMutabilityGetter(timeDependency, false));
  for (const char* name : {"epsPCP1H", "epsPCP8H", "epsPCP24H"})
    AEnumProc(name, F::GetBooleanMutabilityGetter(timeDependency, true));
  // Two conditions decide this one, which a single boolean rule cannot express, hence the function
  // of its own.
  AEnumProc("fC1fC28Ratio", GetFc1Fc28RatioMutabilityFunction());
}

// Hides what has no meaning in the current state. E1E28Ratio is missing on purpose of the rules as
// they stand: it is locked by the mutability rules but not hidden here.
void TSoilMX_APG_Concrete_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  const char* timeDependency = soilmx_apg_concrete::kTimeDependency;
  for (const char* name : {"tHyd", "StrengthFunction", "epsPCP1H", "epsPCP8H", "epsPCP24H"})
    AEnumProc(name, F::GetBooleanVisibilityGetter(timeDependency, true));
  AEnumProc("fC1fC28Ratio", GetFc1Fc28RatioVisibilityFunction());
  // The opposite of the rule for the strains by age, so the user sees either epsCPP or the three
  // of them, never both.
  AEnumProc("epsCPP", F::GetBooleanVisibilityGetter(timeDependency, false));
}

// Registers the companion classes, then the relations. The relations with three lists name the
// parameters read, the parameters written and those that decide visibility or editing, in this
// order. They have to agree with the getters, setters and rules above, since nothing here derives
// them from that code.
void SoilMX_APG_Register_Concrete() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Concrete>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Concrete_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Concrete_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Concrete_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Concrete_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Concrete_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  const std::string timeDependency = soilmx_apg_concrete::kTimeDependency;
  R::RegisterAPGParameterRelations(group, "tHyd", {"ThydDirect"}, {"ThydDirect"}, {timeDependency});
  R::RegisterAPGParameterRelations(group, "E1E28Ratio", {"E1E28RationDirect"}, {"E1E28RationDirect"}, {timeDependency});
  // Two names in the last list, matching the two conditions in StrengthRatioApplies.
  R::RegisterAPGParameterRelations(group, "fC1fC28Ratio", {"Fc1Fc28RatioDirect"}, {"Fc1Fc28RatioDirect"},
                                   {timeDependency, "StrengthFunction"});
  // One input but four outputs: a write to epsCPP also changes the strains at 1, 8 and 24 hours,
  // so what depends on those has to learn of it too.
  R::RegisterAPGParameterRelations(group, "epsCPP", {"EpsCpPDirect"},
                                   {"EpsCpPDirect", "EpsCp1hPDirect", "EpsCp8hPDirect", "EpsCp24hPDirect"},
                                   {timeDependency});
  // Both literals of a pair decay to const char*, so the three pairs have one type despite their
  // different lengths, as the braced list requires.
  for (const auto& [name, direct] : {std::pair{"epsPCP1H", "EpsCp1hPDirect"}, std::pair{"epsPCP8H", "EpsCp8hPDirect"},
                                     std::pair{"epsPCP24H", "EpsCp24hPDirect"}})
    R::RegisterAPGParameterRelations(group, name, {direct}, {direct}, {timeDependency});
  // For shrinkage and creep the deciding parameter is their own switch, in line with the
  // mutability rules.
  R::RegisterAPGParameterRelations(group, "epsInfiniteShr", {"EpsInfiniteShrDirect"}, {"EpsInfiniteShrDirect"},
                                   {"IncludeShrinkage"});
  R::RegisterAPGParameterRelations(group, "tShr50", {"T50ShrPDirect"}, {"T50ShrPDirect"}, {"IncludeShrinkage"});
  R::RegisterAPGParameterRelations(group, "phiCr", {"PhiCrDirect"}, {"PhiCrDirect"}, {"IncludeCreep"});
  R::RegisterAPGParameterRelations(group, "tCr50", {"T50CrDirect"}, {"T50CrDirect"}, {"IncludeCreep"});
  // Writing K0Primary can also touch the secondary value and K0Determination, so all three are
  // listed as outputs. OCR is an input even though this group does not store it.
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "OCR", "phiMax", "K0PrimaryDirect"},
                                           {"K0PrimaryDirect", "K0SecondaryDirect", "K0Determination"});
  // Registered as aliases, matching the unpublished declarations of nu and psi that only pass on
  // to ConcreteNu and ConcretePsi.
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "nu", {"ConcreteNu"}, {"ConcreteNu"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "psi", {"ConcretePsi"}, {"ConcretePsi"});
  // StrengthFunction needs no list of inputs or outputs here, just a fresh look at its rules when
  // time dependency is switched.
  R::RegisterAPGParameterConfigRelation(group, "StrengthFunction", {timeDependency});
}

}  // namespace qvx
