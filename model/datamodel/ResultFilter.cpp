#include "model/datamodel/ResultFilter.h"

#include <algorithm>
#include <utility>

#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace result_filter {

using enum TContourType;

// Contour types from AFirst to ALast, both included (by ordinal).
struct TRange {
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

// The material table: whether the cluster's material hides the contour type.
bool HiddenByMaterial(TContourType T, const TCluster& ACluster, bool AShowStressForNonPorous) {
  const TMaterialProperties& m = ACluster.MaterialProperties();
  if (IsSoilStressContourType(T)) return !AShowStressForNonPorous && m.IsMaterialNonporous;
  if (IsStrengthContourType(T)) return m.IsMaterialElastic || (!AShowStressForNonPorous && m.IsMaterialNonporous);
  if (IsPorePressureContourType(T)) return m.IsMaterialNonporous || m.IsMaterialUnDrainedC || ACluster.IsDry();
  if (InAny({One(ctIsotropicOCR), One(ctEquivalentIsotropicStress), One(ctIsotropicPreconsolidationStress),
             One(ctHardParam)},
            T))
    return !m.IsMaterialIsotropic;
  if (T == ctStateParameter) return false;
  if (InAny({{ctStrainHistory_xx, ctMinRelStiff}}, T)) return !m.IsMaterialHssmall;
  if (InAny({One(ctASSGammaP), One(ctASSRKappa)}, T)) return !m.IsMaterialASS;
  if (InAny({{ctDeltaT, ctEpsxzcrE}}, T)) return !m.IsMaterialConcrete;
  if (InAny({{ctSinPhiMob, ctNRev}}, T)) return !m.IsMaterialUBC3DQLM;
  return false;
}

}  // namespace result_filter

TResultFilter::TResultFilter(TDataModel* ADataModel, TSoilElemFilterFunction AAdditionalSoilElemFilter,
                             TStructureFilterFunction AAdditionalStructureFilter)
    : FDataModel(ADataModel) {
  if (AAdditionalSoilElemFilter) FAdditionalSoilElemFilters.push_back(std::move(AAdditionalSoilElemFilter));
  if (AAdditionalStructureFilter) FAdditionalStructureFilters.push_back(std::move(AAdditionalStructureFilter));
}

bool TResultFilter::IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const {
  // The deconfinement is shown only for inactive elements.
  if (AContourType == TContourType::ctDeconfinement) return ASoilElem.IsActive();
  const bool showStress = FShowStressForNonPorous == TShowStressForNonPorous::ssfnpAlways ||
                          (FShowStressForNonPorous == TShowStressForNonPorous::ssfnpFromProjectSetting &&
                           FDataModel->ShowStressForNonPorous());
  for (const TSoilElemFilterFunction& filter : FAdditionalSoilElemFilters)
    if (filter(ASoilElem)) return true;
  if (result_filter::IsGeometryContourType(AContourType)) return false;
  // An element outside any cluster has no material either.
  const TCluster* cluster = ASoilElem.Cluster();
  if (!cluster || !cluster->HasMaterial() || !cluster->HasSoil()) return true;
  if (result_filter::HiddenByMaterial(AContourType, *cluster, showStress)) return true;
  return IsFilterableResultContourType(AContourType) && FDataModel->RigidBodyInfo().IsRigid(&ASoilElem);
}

bool TResultFilter::IsResultFiltered(TContourType AContourType, const TStructure& AStructure) const {
  for (const TStructureFilterFunction& filter : FAdditionalStructureFilters)
    if (filter(AStructure)) return true;
  const TStructureType type = AStructure.StructureType();
  return type != TStructureType::fsInterface && type != TStructureType::fsPointSupport &&
         IsFilterableResultContourType(AContourType) && FDataModel->RigidBodyInfo().IsRigid(&AStructure);
}

// --- the data model's question -----------------------------------------------------------

bool TDataModel::DoSkipResultDisplay(TContourType AContourType, TSoilElem* ASoilElem) {
  return ASoilElem && TResultFilter(this).IsResultFiltered(AContourType, *ASoilElem);
}

bool TDataModel::DoSkipResultDisplay(TContourType AContourType, TStructure* AStructure) {
  return AStructure && TResultFilter(this).IsResultFiltered(AContourType, *AStructure);
}

}  // namespace qvx
