/*
 * Answers which result groups must be loaded before a contour type can be shown, and which contour
 * types drop out when a step lacks a field or the model is plane. The group lookups and the
 * displacement-field lists both come from one constant list of rows, each pairing group numbers
 * with the contour types that need all of them. The first lookup spreads the rows over an array
 * indexed by contour type ordinal, so later ones only index it. The plane-model and pore-pressure
 * answers are written out by type and do not follow the rows, so a new contour type may have to be
 * entered in both places.
 */
#include "model/datamodel/ResultGroups.h"

#include <array>

#include "model/datamodel/NodeVectorBuffers.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_groups {

using enum TContourType;

// Both members only refer to arrays they do not own. For the rows below, which have static
// storage, those arrays live as long as the program; a TRow filled from a local list and kept
// longer would dangle.
struct TRow {
  // All of these groups are needed together, not one of them: a type in the row {6, 20, 21} needs
  // 6, 20 and 21.
  std::initializer_list<int> Groups;
  std::initializer_list<TContourType> ContourTypes;
};

// The result groups each contour type needs; every other contour type needs none.
const TRow Rows[] = {
    {{1},
     {ctUx, ctUy, ctUz, ctUtot, ctIRelUx, ctIRelUy, ctIRelUz, ctIRelUtot, ctU1, ctU2, ctU3, ctUxMin, ctUyMin, ctUzMin,
      ctUxMax, ctUyMax, ctUzMax, ctUtotMax}},
    {{1, 3},
     {ctEpsxx,
      ctEpsyy,
      ctEpszz,
      ctGamxy,
      ctGamyz,
      ctGamzx,
      ctEps1,
      ctEps2,
      ctEps3,
      ctTotalDeviatoricStrain,
      ctTotalNormalStrain,
      ctTotalVerticalShearStrain,
      ctTotalHorizontalShearStrain,
      ctTotalVolumetricStrain,
      ctTotalShearStrain,
      ctTotPrincipalStrain,
      ctVoidRatio,
      ctEpsSum2,
      ctEpsMin2,
      ctEpsAngle,
      ctEpsRotation,
      ctEps}},
    {{2},
     {ctVx, ctVy, ctVz, ctVtot, ctVxMin, ctVyMin, ctVzMin, ctVxMax, ctVyMax, ctVzMax, ctVtotMax, ctPVxMin, ctPVyMin,
      ctPVzMin, ctPVxMax, ctPVyMax, ctPVzMax, ctPVtotMax}},
    {{4, 10},
     {ctPEpsxx,
      ctPEpsyy,
      ctPEpszz,
      ctPGamxy,
      ctPGamyz,
      ctPGamzx,
      ctPEps1,
      ctPEps2,
      ctPEps3,
      ctPhaseVolumetricStrain,
      ctPhaseDeviatoricStrain,
      ctPhasePrincipalStrain,
      ctPhaseNormalStrain,
      ctPhaseVerticalShearStrain,
      ctPhaseHorizontalShearStrain,
      ctPhaseShearStrain,
      ctPEpsSum2,
      ctPEpsMin2,
      ctPEpsAngle,
      ctPEpsRotation,
      ctPEps}},
    {{5, 11},
     {ctdEpsxx,
      ctdEpsyy,
      ctdEpszz,
      ctdGamxy,
      ctdGamyz,
      ctdGamzx,
      ctdEps1,
      ctdEps2,
      ctdEps3,
      ctIncrementalDeviatoricStrain,
      ctIncrementalNormalStrain,
      ctIncrementalVerticalShearStrain,
      ctIncrementalHorizontalShearStrain,
      ctIncrementalVolumetricStrain,
      ctIncrementalShearStrain,
      ctIncPrincipalStrain,
      ctdEpsSum2,
      ctdEpsMin2,
      ctdEpsAngle,
      ctdEpsRotation,
      ctdEps}},
    {{6},
     {ctSigxxE,
      ctSigyyE,
      ctSigzzE,
      ctSigxy,
      ctSigyz,
      ctSigzx,
      ctMeanEffStress,
      ctRelativeShearStress,
      ctDeviatoricStress,
      ctVerticalShearStress,
      ctHorizontalShearStress,
      ctEffNormalStress,
      ctInterfaceEffectiveNormalStress,
      ctInterfaceTotalNormalStress,
      ctInterfaceShearStress,
      ctInterfaceShearStress2,
      ctInterfaceRelativeShearStress,
      ctMobilizedShearStrength,
      ctPrincipalEffectiveStress,
      ctSigmaEffective1,
      ctSigmaEffective2,
      ctSigmaEffective3,
      ctPhi,
      ctSigmaTMin2,
      ctSigmaTAngle,
      ctSigmaTRotation,
      ctSigmaESum2,
      ctTotalShearStrength,
      ctInterfaceTauMax,
      ctTskinMax,
      ctTskinRel,
      ctSig,
      ctDiscontinuityEffectiveNormalStress,
      ctDiscontinuityTotalNormalStress,
      ctDiscontinuityShearStress,
      ctDiscontinuityShearStress2,
      ctDiscontinuityRelativeShearStress,
      ctDiscontinuityTauMax,
      ctTSBondRel,
      ctTSBondMax}},
    {{6, 17, 27, 28},
     {ctSigxxT, ctSigyyT, ctSigzzT, ctMeanTotStress, ctTotNormalStress, ctTotShearStress, ctSigmaTotal1, ctSigmaTotal2,
      ctSigmaTotal3, ctPrincipalTotalStress, ctSigmaTSum2}},
    {{6, 20, 21}, {ctIsotropicOCR}},
    {{6, 21}, {ctEquivalentIsotropicStress}},
    {{6, 36, 37}, {ctOCR1}},
    {{8},
     {ctStateParameter,
      ctStrainHistory_xx,
      ctStrainHistory_yy,
      ctStrainHistory_zz,
      ctStrainHistory_xy,
      ctStrainHistory_zx,
      ctStrainHistory_yz,
      ctCurrentStiff,
      ctMinRelStiff,
      ctDeltaT,
      ctFc,
      ctFcy,
      ctUtilFC,
      ctUtilFT,
      ctHc,
      ctHt,
      ctEpsxxcrE,
      ctEpsyycrE,
      ctEpszzcrE,
      ctEpsxycrE,
      ctEpsyzcrE,
      ctEpsxzcrE,
      ctSinPhiMob,
      ctSinPhiMobMax,
      ctPhiPReached,
      ctRUPEff,
      ctRUPEffMax,
      ctRUSigEffVert,
      ctRUSigEffVertMax,
      ctEpsDilTot,
      ctNRev}},
    {{8, 22}, {ctE, ctEur}},
    {{10},
     {ctPUy, ctPUz, ctPUx, ctPUtot, ctIRelPUx, ctIRelPUy, ctIRelPUz, ctIRelPUtot, ctPU1, ctPU2, ctPU3, ctPUxMin,
      ctPUyMin, ctPUzMin, ctPUxMax, ctPUyMax, ctPUzMax, ctPUtotMax}},
    {{11}, {ctdUx, ctdUy, ctdUz, ctdUtot, ctIReldUx, ctIReldUy, ctIReldUz, ctIReldUtot, ctdU1, ctdU2, ctdU3}},
    {{12}, {ctAx,     ctAy,       ctAz,      ctAtot,     ctAgx,     ctAgy,     ctAgz,     ctAgtot,   ctAxMin,
            ctAyMin,  ctAzMin,    ctAxMax,   ctAyMax,    ctAzMax,   ctAtotMax, ctAgxMin,  ctAgyMin,  ctAgzMin,
            ctAgxMax, ctAgyMax,   ctAgzMax,  ctAgtotMax, ctPAxMin,  ctPAyMin,  ctPAzMin,  ctPAxMax,  ctPAyMax,
            ctPAzMax, ctPAtotMax, ctPAgxMin, ctPAgyMin,  ctPAgzMin, ctPAgxMax, ctPAgyMax, ctPAgzMax, ctPAgtotMax}},
    {{13}, {ctQtx, ctQty, ctQtz, ctQtTot}},
    {{14}, {ctFlowField, ctQx, ctQy, ctQz, ctQn, ctQ1, ctQ2}},
    {{15}, {ctSaturation}},
    {{16}, {ctTemperature}},
    {{17}, {ctEffSaturationAsPercentage, ctEffSaturationAsRatio}},
    {{17, 27, 28}, {ctPActive, ctGWHead, ctPWater, ctEffSuction}},
    {{18}, {ctRelPermeability}},
    {{20}, {ctIsotropicPreconsolidationStress}},
    {{21}, {ctC}},
    {{23}, {ctHardParam}},
    {{24}, {ctASSGammaP}},
    {{25}, {ctASSRKappa}},
    {{26}, {ctPActivePhase}},
    {{27}, {ctPSteady, ctPSteadyWithSuction}},
    {{27, 28}, {ctSuction}},
    {{28}, {ctPExcess, ctPExcessTotalMin, ctPExcessTotalMax, ctPExcessPhaseMin, ctPExcessPhaseMax}},
    {{28, 34}, {ctPorePressureRatio}},
    {{29}, {ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz}},
    {{30}, {ctActualPermeabilityX, ctActualPermeabilityY, ctActualPermeabilityZ, ctActualPermeability}},
    {{31}, {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot}},
    {{32}, {ctSPUx, ctSPUy, ctSPUz, ctSPUtot}},
    {{33}, {ctIceSaturationAsRatio, ctIceSaturationAsPercentage}},
    {{34}, {ctSig1_0}},
    {{35}, {ctPOP}},
    {{36}, {ctSigmaEffective1Max}},
    {{38}, {ctHydraulicGradientTot, ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz}},
};

// Collects the numbers into a set, so their order in a row and a repeated number make no
// difference.
TResultGroupSet SetOf(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (const int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

// The table is made on the first call and then only read. The language lets one thread initialize
// a function's static while others wait, so concurrent first calls are no problem.
const std::array<TResultGroupSet, ContourTypeCount>& Table() {
  static const std::array<TResultGroupSet, ContourTypeCount> table = [] {
    // Value-initialized, so a contour type that stands in no row keeps an empty set and is
    // reported as needing no groups.
    std::array<TResultGroupSet, ContourTypeCount> t{};
    // The sets are merged with |= instead of assigned, so a type listed in two rows would need the
    // groups of both, whatever the order of the rows.
    for (const TRow& row : Rows)
      for (const TContourType type : row.ContourTypes) t[static_cast<std::size_t>(type)] |= SetOf(row.Groups);
    return t;
  }();
  return table;
}

}  // namespace result_groups

// An empty set is a valid answer, for a type that needs no groups; only an ordinal outside the
// table raises.
TResultGroupSet ContourTypeToResultGroups(TContourType AContourType) {
  const auto ordinal = static_cast<std::size_t>(AContourType);
  // operator[] of std::array does not check its index, so this test has to come before the lookup.
  // The first ordinal refused is ContourTypeCount itself.
  if (ordinal >= ContourTypeCount)
    throw Exception("CreateContourList: Unsupported Type: " + IntToStr(static_cast<int>(ordinal)));
  return result_groups::Table()[ordinal];
}

// For ctUx and ctPWater the union of {1} and {17, 27, 28} is {1, 17, 27, 28}. An empty span gives
// the empty set, repeated types change nothing, and one invalid type raises for the whole call.
TResultGroupSet ContourTypesToResultGroups(std::span<const TContourType> AContourTypes) {
  TResultGroupSet groups;
  for (const TContourType type : AContourTypes) groups |= ContourTypeToResultGroups(type);
  return groups;
}

// Derives the lists from the rows, so a non-extreme type added to a row with group 1, 10 or 11
// joins the list of that field without a change here. The reference returned stays valid for the
// rest of the program.
const std::vector<TContourType>& DisplacementFieldContourTypes(TResultGroup ADisplacementGroup) {
  // The position in this array is also the index into the lists below, both when they are filled
  // and when they are searched.
  static constexpr TResultGroup Fields[] = {TotalDisplacementGroup, PhaseDisplacementGroup,
                                            IncrementalDisplacementGroup};
  static const std::array<std::vector<TContourType>, std::size(Fields)> lists = [] {
    std::array<std::vector<TContourType>, std::size(Fields)> made;
    // A row belongs to a field when its groups contain the field's group, not only when they equal
    // it. For group 10 that takes both the row {4, 10}, the strains of the phase, and the row
    // {10}, the displacements themselves. Types with an extreme group are then left out one by
    // one, since they share rows with the ordinary components. The types keep the order of the
    // rows.
    for (std::size_t f = 0; f < std::size(Fields); ++f)
      for (const result_groups::TRow& row : result_groups::Rows)
        if (result_groups::SetOf(row.Groups).Contains(Fields[f]))
          for (const TContourType type : row.ContourTypes)
            if (ContourTypeToExtremeGroup(type) == TContourExtremeGroup::cegNone) made[f].push_back(type);
    return made;
  }();
  // Static because the method returns a reference; a local vector would be gone when the caller
  // reads it. It answers for groups other than the three fields, such as the strain group 3.
  static const std::vector<TContourType> none;
  for (std::size_t f = 0; f < std::size(Fields); ++f)
    if (Fields[f] == ADisplacementGroup) return lists[f];
  return none;
}

// The plane is x-y, so the shear components xy are not in the list, and neither are normal
// components along z such as ctSigzzE and ctEpszz. The types are named singly, so a further type
// that a plane model lacks has to be added by hand.
const std::vector<TContourType>& PlaneModelAbsentContourTypes() {
  using enum TContourType;
  // A plane structure's local third axis stands out of the model's plane too.
  static const std::vector<TContourType> types = {ctUz,
                                                  ctU3,
                                                  ctPU3,
                                                  ctdU3,
                                                  ctQz,
                                                  ctHydraulicGradientz,
                                                  ctSigyz,
                                                  ctSigzx,
                                                  ctGamyz,
                                                  ctGamzx,
                                                  ctdGamyz,
                                                  ctdGamzx,
                                                  ctPGamyz,
                                                  ctPGamzx,
                                                  ctVerticalShearStress,
                                                  ctTotalVerticalShearStrain,
                                                  ctIncrementalVerticalShearStrain,
                                                  ctPhaseVerticalShearStrain};
  return types;
}

// With steady but no excess pore pressures and no AStoredAsSuch, the answer is ctPWater,
// ctPActive, ctGWHead, ctSuction and ctEffSuction. With neither kind stored, ctPSteady and
// ctPSteadyWithSuction come in front of these five. The excess types such as ctPExcess are never
// part of the answer.
std::vector<TContourType> PorePressureContourTypesNotHeld(bool AStoresSteadyPorePressures,
                                                          bool AStoresExcessPorePressures,
                                                          const std::function<bool(TContourType)>& AStoredAsSuch) {
  using enum TContourType;
  // Calling an empty std::function throws std::bad_function_call, so the default argument has to
  // be tested first; it counts as "nothing stored as such".
  const auto storedAsSuch = [&](TContourType AType) { return AStoredAsSuch && AStoredAsSuch(AType); };
  std::vector<TContourType> types;
  // The two steady types depend on this flag alone; AStoredAsSuch is not asked about them.
  if (!AStoresSteadyPorePressures) types = {ctPSteady, ctPSteadyWithSuction};
  // Once the water pressure is held, by both parts or as such, the types that follow from it are
  // held too. The list then ends here, still with the steady types if those are missing.
  if ((AStoresSteadyPorePressures && AStoresExcessPorePressures) || storedAsSuch(ctPWater)) return types;
  types.push_back(ctPWater);
  // Without the water pressure each of these can be held only by being stored itself, so each is
  // asked for separately.
  for (const TContourType type : {ctPActive, ctGWHead, ctSuction, ctEffSuction})
    if (!storedAsSuch(type)) types.push_back(type);
  return types;
}

}  // namespace qvx
