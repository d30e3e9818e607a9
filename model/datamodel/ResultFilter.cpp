/*
 * Decides whether a result of a given contour type is hidden for a soil element or a structure.
 * Each contour type is first reduced to a material rule and a rigid-body flag, kept in a table
 * that is built once. The filter then combines that entry with caller-supplied filters, the
 * material flags of the element's cluster and the data model's rigid-body information. Throughout,
 * true means hidden.
 */
#include "model/datamodel/ResultFilter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace result_filter {

using enum TContourType;

// Contour types from AFirst to ALast, both included (by ordinal).
struct TRange {
  // Membership follows the declaration order of TContourType, so a type inserted between two range
  // ends joins that range, and moving an end changes what the range covers. A range whose First
  // lies after its Last contains nothing.
  TContourType First;
  TContourType Last;
  bool Contains(TContourType AContourType) const {
    const auto t = static_cast<int>(AContourType);
    return t >= static_cast<int>(First) && t <= static_cast<int>(Last);
  }
};

bool InAny(std::initializer_list<TRange> ARanges, TContourType AContourType) {
  return std::any_of(ARanges.begin(), ARanges.end(), [&](const TRange& R) { return R.Contains(AContourType); });
}
TRange One(TContourType AContourType) { return {AContourType, AContourType}; }

// Geometry and mesh quantities: no material hides them.
bool IsGeometryContourType(TContourType T) {
  return InAny({One(ctX), One(ctY), One(ctZ), One(ctQualityLength), One(ctQualityArea), One(ctQualityAngle),
                One(ctQualityCircles), One(ctQualitySpheres), One(ctVolume), One(ctArea), One(ctIsCurved),
                One(ctCurvatureFactor), One(ctQualityLinLength), One(ctLength), One(ctQualityMesh), One(ctQualitySICN)},
               T);
}

bool IsSoilStressContourType(TContourType T) {
  return InAny({{ctSigxxE, ctMeanTotStress},
                {ctDeviatoricStress, ctTotShearStress},
                {ctSigmaTotal1, ctPrincipalTotalStress},
                {ctPrincipalEffectiveStress, ctSigmaEffective3},
                {ctSigmaTSum2, ctSigmaESum2}},
               T);
}

bool IsStrengthContourType(TContourType T) {
  return InAny({One(ctRelativeShearStress), One(ctMobilizedShearStrength), One(ctPhi), One(ctTotalShearStrength)}, T);
}

bool IsPorePressureContourType(TContourType T) {
  return InAny({{ctPExcess, ctPSteady},
                {ctFlowField, ctSaturation},
                One(ctRelPermeability),
                One(ctSuction),
                One(ctEffSaturationAsPercentage),
                One(ctPSteadyWithSuction),
                {ctQEPP, ctQEPPz},
                One(ctPExcessTotalMin),
                One(ctPExcessTotalMax),
                One(ctPExcessPhaseMin),
                One(ctPExcessPhaseMax),
                One(ctPActivePhase),
                One(ctPWater),
                One(ctEffSuction),
                One(ctEffSaturationAsRatio),
                One(ctIceSaturationAsRatio),
                One(ctIceSaturationAsPercentage),
                {ctHydraulicGradientTot, ctHydraulicGradientz}},
               T);
}

// Which material flag decides whether a cluster hides a contour type.
enum class TMaterialRule : std::uint8_t {
  // Unlike mrGeometry, this still needs a cluster with material and soil and still obeys the
  // rigid-body test; only the material flags are ignored.
  mrNone,
  mrGeometry,  // no material hides it
  mrSoilStress,
  mrStrength,
  mrPorePressure,
  mrIsotropic,
  mrHssmall,
  mrASS,
  mrConcrete,
  mrUBC3DQLM,
};

// The first match wins, so the order of the tests matters wherever ranges overlap: a type in both
// the soil stress and the pore pressure lists gets mrSoilStress.
TMaterialRule RuleOf(TContourType T) {
  if (IsGeometryContourType(T)) return TMaterialRule::mrGeometry;
  if (IsSoilStressContourType(T)) return TMaterialRule::mrSoilStress;
  if (IsStrengthContourType(T)) return TMaterialRule::mrStrength;
  if (IsPorePressureContourType(T)) return TMaterialRule::mrPorePressure;
  if (InAny({One(ctIsotropicOCR), One(ctEquivalentIsotropicStress), One(ctIsotropicPreconsolidationStress),
             One(ctHardParam)},
            T))
    return TMaterialRule::mrIsotropic;
  // Settled ahead of the range tests below, so none of them can claim this type.
  if (T == ctStateParameter) return TMaterialRule::mrNone;
  if (InAny({{ctStrainHistory_xx, ctMinRelStiff}}, T)) return TMaterialRule::mrHssmall;
  if (InAny({One(ctASSGammaP), One(ctASSRKappa)}, T)) return TMaterialRule::mrASS;
  if (InAny({{ctDeltaT, ctEpsxzcrE}}, T)) return TMaterialRule::mrConcrete;
  if (InAny({{ctSinPhiMob, ctNRev}}, T)) return TMaterialRule::mrUBC3DQLM;
  return TMaterialRule::mrNone;
}

// What decides a contour type's filtering, found once per type: a filter is
// asked per element of a mesh, and the type tests are long range lists.
struct TTypeRules {
  TMaterialRule Material = TMaterialRule::mrNone;
  bool Filterable = false;  // hidden inside rigid bodies
};

const TTypeRules& RulesOf(TContourType T) {
  // Initialisation of a local static runs once even when several threads arrive together;
  // afterwards the table is only read, so lookups need no lock.
  static const std::vector<TTypeRules> table = [] {
    std::vector<TTypeRules> rules(ContourTypeCount);
    for (std::size_t t = 0; t < rules.size(); ++t) {
      const auto type = static_cast<TContourType>(t);
      rules[t] = {RuleOf(type), IsFilterableResultContourType(type)};
    }
    return rules;
  }();
  static const TTypeRules outside{};
  // A negative ordinal turns into a huge unsigned value, so this single comparison catches both
  // ends. Such types get the default entry: no material rule, not filterable.
  const auto t = static_cast<std::size_t>(T);
  return t < table.size() ? table[t] : outside;
}

// The material table: whether the cluster's material hides a contour type of the rule.
bool HiddenByMaterial(TMaterialRule ARule, const TCluster& ACluster, bool AShowStressForNonPorous) {
  const TMaterialProperties& m = ACluster.MaterialProperties();
  switch (ARule) {
    case TMaterialRule::mrSoilStress: return !AShowStressForNonPorous && m.IsMaterialNonporous;
    // An elastic material hides strength results whatever the display setting. With
    // AShowStressForNonPorous true, a non-porous material that is not elastic shows them, and an
    // elastic one still does not.
    case TMaterialRule::mrStrength: return m.IsMaterialElastic || (!AShowStressForNonPorous && m.IsMaterialNonporous);
    // The display setting has no say here: a non-porous cluster hides pore pressures even when its
    // stresses are shown.
    case TMaterialRule::mrPorePressure: return m.IsMaterialNonporous || m.IsMaterialUnDrainedC || ACluster.IsDry();
    // From here on the test is reversed: these quantities belong to one kind of material, so a
    // cluster lacking the flag hides them.
    case TMaterialRule::mrIsotropic: return !m.IsMaterialIsotropic;
    case TMaterialRule::mrHssmall: return !m.IsMaterialHssmall;
    case TMaterialRule::mrASS: return !m.IsMaterialASS;
    case TMaterialRule::mrConcrete: return !m.IsMaterialConcrete;
    case TMaterialRule::mrUBC3DQLM: return !m.IsMaterialUBC3DQLM;
    case TMaterialRule::mrGeometry:
    case TMaterialRule::mrNone: return false;
  }
  return false;
}

}  // namespace result_filter

TResultFilter::TResultFilter(TDataModel* ADataModel, TSoilElemFilterFunction AAdditionalSoilElemFilter,
                             TStructureFilterFunction AAdditionalStructureFilter)
    : FDataModel(ADataModel) {
  // Empty filters are dropped here, so those passed in can later be called without a test.
  if (AAdditionalSoilElemFilter) FAdditionalSoilElemFilters.push_back(std::move(AAdditionalSoilElemFilter));
  if (AAdditionalStructureFilter) FAdditionalStructureFilters.push_back(std::move(AAdditionalStructureFilter));
}

// The order of the steps sets the priority. Deconfinement is settled before the additional filters
// run, so they cannot affect it. They come ahead of the geometry exemption, so they can hide even
// coordinates or mesh quality.
bool TResultFilter::IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const {
  // The deconfinement is shown only for inactive elements.
  if (AContourType == TContourType::ctDeconfinement) return ASoilElem.IsActive();
  // The project setting is consulted only in the ssfnpFromProjectSetting mode; any mode other than
  // these two leaves showStress false.
  const bool showStress = FShowStressForNonPorous == TShowStressForNonPorous::ssfnpAlways ||
                          (FShowStressForNonPorous == TShowStressForNonPorous::ssfnpFromProjectSetting &&
                           FDataModel->ShowStressForNonPorous());
  for (const TSoilElemFilterFunction& filter : FAdditionalSoilElemFilters)
    if (filter(ASoilElem)) return true;
  const result_filter::TTypeRules& rules = result_filter::RulesOf(AContourType);
  // Must precede the cluster test, otherwise elements without a cluster or material would lose
  // their geometry results too.
  if (rules.Material == result_filter::TMaterialRule::mrGeometry) return false;
  // An element outside any cluster has no material either.
  const TCluster* cluster = ASoilElem.Cluster();
  if (!cluster || !cluster->HasMaterial() || !cluster->HasSoil()) return true;
  if (result_filter::HiddenByMaterial(rules.Material, *cluster, showStress)) return true;
  // Reached only when nothing else hid the result; the rigid-body lookup is made for filterable
  // types alone.
  return rules.Filterable && FDataModel->RigidBodyInfo().IsRigid(&ASoilElem);
}

// No material rule applies to structures. Apart from the additional filters, only membership of a
// rigid body hides a result, and interfaces and point supports are exempt from that.
bool TResultFilter::IsResultFiltered(TContourType AContourType, const TStructure& AStructure) const {
  for (const TStructureFilterFunction& filter : FAdditionalStructureFilters)
    if (filter(AStructure)) return true;
  const TStructureType type = AStructure.StructureType();
  return type != TStructureType::fsInterface && type != TStructureType::fsPointSupport &&
         result_filter::RulesOf(AContourType).Filterable && FDataModel->RigidBodyInfo().IsRigid(&AStructure);
}

// --- the data model's question -----------------------------------------------------------

bool TDataModel::DoSkipResultDisplay(TContourType AContourType, TSoilElem* ASoilElem) {
  // A null element is reported as not skipped. The temporary filter is given no additional
  // filters, so only the built-in rules decide.
  return ASoilElem && TResultFilter(this).IsResultFiltered(AContourType, *ASoilElem);
}

bool TDataModel::DoSkipResultDisplay(TContourType AContourType, TStructure* AStructure) {
  return AStructure && TResultFilter(this).IsResultFiltered(AContourType, *AStructure);
}

}  // namespace qvx
