/*
 * Derives structure results: totals and components of vectors, displacements along local axes,
 * shear strength and its mobilisation on interfaces and discontinuities, ratios to a maximum,
 * anchor forces and interface water flow. Sets and tables built at start-up route each contour
 * type; foreign types go to the base class, and inputs are requested through the chain. For the
 * strength, the material's parameters pass through a cache kept with the result data, then through
 * TauMax, and RelativeShearStress divides by the outcome. A known type on a structure it does not
 * suit still counts as answered, with NaN for a scalar and a zero vector for a flow.
 */
#include "results/DerivedStructureDataProviders.h"

#include <cmath>

#include "model/GenInfo.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructureInterface.h"
#include "core/HiddenSettings.h"
#include "results/DerivedProviderSupport.h"

namespace qvx {

namespace derived_structure_data_providers {

using namespace derived_providers;
using enum TContourType;
using enum TStructureType;

// Each row lists the total and then its X, Y and Z components; the position gives the axis. These
// types are answered here as scalars, while the vectors behind them are requested from the chain
// because DoGetVectorData below does not supply them.
const TVectorFamilies StructureVectors = {
    {ctIRelUtot, ctIRelUx, ctIRelUy, ctIRelUz},
    {ctIReldUtot, ctIReldUx, ctIReldUy, ctIReldUz},
    {ctIRelPUtot, ctIRelPUx, ctIRelPUy, ctIRelPUz},
    {ctF, ctFx, ctFy, ctFz},
    {ctq, ctqx, ctqy, ctqz},
    {ctsig, ctsigx, ctsigy, ctsigz},
    {ctPrescribedDisplacement, ctPrescribedDisplacementX, ctPrescribedDisplacementY, ctPrescribedDisplacementZ},
    {ctFdyn, ctFxdyn, ctFydyn, ctFzdyn},
    {ctqdyn, ctqxdyn, ctqydyn, ctqzdyn},
    {ctsigdyn, ctsigxdyn, ctsigydyn, ctsigzdyn},
    {ctPrescribedDisplacementDynamic, ctPrescribedDisplacementDynamicX, ctPrescribedDisplacementDynamicY,
     ctPrescribedDisplacementDynamicZ},
    {ctM, ctMx, ctMy, ctMz},
    {ctMdyn, ctMxdyn, ctMydyn, ctMzdyn},
    {ctReactionForce, ctReactionForceX, ctReactionForceY, ctReactionForceZ},
    {ctFprev, ctFxprev, ctFyprev, ctFzprev},
    {ctFtarget, ctFxtarget, ctFytarget, ctFztarget},
    {ctqprev, ctqxprev, ctqyprev, ctqzprev},
    {ctqtarget, ctqxtarget, ctqytarget, ctqztarget},
    {ctsigprev, ctsigxprev, ctsigyprev, ctsigzprev},
    {ctsigtarget, ctsigxtarget, ctsigytarget, ctsigztarget},
    {ctMprev, ctMxprev, ctMyprev, ctMzprev},
    {ctMtarget, ctMxtarget, ctMytarget, ctMztarget},
    {ctXYZoriginal, ctXoriginal, ctYoriginal, ctZoriginal},
    {ctXYZstartoriginal, ctXstartoriginal, ctYstartoriginal, ctZstartoriginal},
    {ctXYZendoriginal, ctXendoriginal, ctYendoriginal, ctZendoriginal},
    {ctXYZStart, ctXstart, ctYstart, ctZstart},
    {ctXYZend, ctXend, ctYend, ctZend},
    {ctqstart, ctqxstart, ctqystart, ctqzstart},
    {ctqend, ctqxend, ctqyend, ctqzend},
    {ctRBF, ctRBFx, ctRBFy, ctRBFz},
    {ctRBFprev, ctRBFxprev, ctRBFyprev, ctRBFzprev},
    {ctRBFtarget, ctRBFxtarget, ctRBFytarget, ctRBFztarget},
    {ctRBFreaction, ctRBFxreaction, ctRBFyreaction, ctRBFzreaction},
    {ctRBM, ctRBMx, ctRBMy, ctRBMz},
    {ctRBMprev, ctRBMxprev, ctRBMyprev, ctRBMzprev},
    {ctRBMtarget, ctRBMxtarget, ctRBMytarget, ctRBMztarget},
    {ctRBMreaction, ctRBMxreaction, ctRBMyreaction, ctRBMzreaction},
    {ctRBUtot, ctRBUx, ctRBUy, ctRBUz},
    {ctRBdUtot, ctRBdUx, ctRBdUy, ctRBdUz},
    {ctRBPUtot, ctRBPUx, ctRBPUy, ctRBPUz},
    {ctRBVtot, ctRBVx, ctRBVy, ctRBVz},
    {ctRBAtot, ctRBAx, ctRBAy, ctRBAz},
    {ctRBAgtot, ctRBAgx, ctRBAgy, ctRBAgz},
};
// Components whose total is answered elsewhere.
const TVectorFamilies ConditionComponents = {{ctPrescribedDisplacementCondition, ctPrescribedDisplacementConditionX,
                                              ctPrescribedDisplacementConditionY, ctPrescribedDisplacementConditionZ}};

// Displacements in local axes: the contour type, the global vector projected and the axis.
struct TLocalRow {
  TContourType Type;
  // Used by the scalar rows; the rows for vectors along an axis leave it at ctUndefined.
  TContourType Global;
  // Zero-based: 0, 1 and 2 stand for Axis1, Axis2 and Axis3 of the structure's local system.
  std::int8_t Axis;
};
constexpr TLocalRow LocalDisplacements[] = {
    {ctU1, ctUtot, 0},   {ctU2, ctUtot, 1},   {ctU3, ctUtot, 2},   {ctdU1, ctdUtot, 0}, {ctdU2, ctdUtot, 1},
    {ctdU3, ctdUtot, 2}, {ctPU1, ctPUtot, 0}, {ctPU2, ctPUtot, 1}, {ctPU3, ctPUtot, 2},
};
// Vectors along a local axis: the contour type and the axis.
constexpr TLocalRow AlongLocalAxes[] = {
    {ctUrel1, ctUndefined, 0}, {ctU1, ctUndefined, 0}, {ctdU1, ctUndefined, 0}, {ctPU1, ctUndefined, 0},
    {ctUrel2, ctUndefined, 1}, {ctU2, ctUndefined, 1}, {ctdU2, ctUndefined, 1}, {ctPU2, ctUndefined, 1},
    {ctUrel3, ctUndefined, 2}, {ctU3, ctUndefined, 2}, {ctdU3, ctUndefined, 2}, {ctPU3, ctUndefined, 2},
};

// Lookup by contour type for both directions of the local-axis conversion. A type such as ctU1 is
// in both sets: its scalar is a projection, its vector that scalar laid along the axis. ctUrel1 to
// ctUrel3 are in Vectors alone, so their scalar has to come from another provider in the chain.
struct TLocalTables {
  TContourTypeSet Scalars;
  TContourTypeSet Vectors;
  // Meaningful for types in Scalars; the second loop does not fill it.
  std::array<TContourType, ContourTypeCount> GlobalOf{};
  // Shared by both row lists. Types that occur in both must have the same axis there, because the
  // second loop overwrites the first.
  std::array<std::int8_t, ContourTypeCount> AxisOf{};
  TLocalTables() {
    for (const TLocalRow& row : LocalDisplacements) {
      Scalars.Include(row.Type);
      GlobalOf[static_cast<std::size_t>(row.Type)] = row.Global;
      AxisOf[static_cast<std::size_t>(row.Type)] = row.Axis;
    }
    for (const TLocalRow& row : AlongLocalAxes) {
      Vectors.Include(row.Type);
      AxisOf[static_cast<std::size_t>(row.Type)] = row.Axis;
    }
  }
};
// Must be defined above OwnScalars, which copies its scalar set during static initialisation.
const TLocalTables Local;

const TContourTypeSet StrengthScalars = {ctInterfaceTotalNormalStress,
                                         ctDiscontinuityTotalNormalStress,
                                         ctInterfaceRelativeShearStress,
                                         ctInterfaceTauMax,
                                         ctDiscontinuityRelativeShearStress,
                                         ctDiscontinuityTauMax,
                                         ctTskinRel,
                                         ctTSBondRel,
                                         ctQualityLinLength};
// The gate of DoGetScalarData. Of the condition family just the components are included, so a
// request for its total passes on to the base class.
const TContourTypeSet OwnScalars = StructureVectors.Totals() | StructureVectors.Components() |
                                   ConditionComponents.Components() | Local.Scalars | StrengthScalars;

const TStructureTypeSet Interfaces = {fsInterface};
const TStructureTypeSet Discontinuities = {fsDiscontinuity2D, fsDiscontinuity3D};
const TStructureTypeSet InterfacesAndDiscontinuities = {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D};
const TStructureTypeSet LineQualityTypes = {fsBeam, fsPlate, fsInterface, fsGeoGrid, fsEmbeddedPile, fsSurfaceDrain};
const TStructureTypeSet AnchorTypes = {fsFixedAnchor, fsNodeToNodeAnchor};

// Strengths up to this size are not divided by; the relative shear stress is then 1.
constexpr double MinShearStrength = 1e-10;
// Guards the division by the longest line in the mesh.
constexpr double MinLineLength = 1e-10;

TQvxPointRec LocalAxis(const TStructure& AStructure, int AAxis) {
  const TStructureCoordSystem& axes = AStructure.LocalCoords();
  // Any index other than 0 or 1 selects the third axis.
  return AAxis == 0 ? axes.Axis1 : AAxis == 1 ? axes.Axis2 : axes.Axis3;
}

// The strength parameters of the material of an interface or a discontinuity.
struct TStrength {
  // Tells a missing material from one whose strength is zero; the two lead to different relative
  // shear stresses.
  bool Found = false;
  bool HoekBrown = false;
  // The sine of the friction angle, not the angle.
  double SinPhi = 0.0;
  double CRef = 0.0;
  // Increase of the cohesion per unit of depth below YRef.
  double CIncr = 0.0;
  double YRef = 0.0;
  // Factor applied to the whole shear strength, cohesion and friction alike.
  double RInter = 0.0;
  double SigCi = 0.0;
  double Mi = 0.0;
  double GSI = 0.0;
  double Disturbance = 0.0;
};

// The values kept per framework material in the result data's cache, in the
// storage units of the general information.
struct TCachedValue {
  std::string_view Name;
  // Pointers to members let one list drive the copying from the properties, the storing in the
  // cache and the reading back, so the three cannot drift apart.
  double TStrength::*Field;
  double TMaterialProperties::*Source;
};
// The names are the cache keys, so they must differ from each other and from HoekBrownKey.
constexpr TCachedValue CachedValues[] = {
    {"SinPhi", &TStrength::SinPhi, &TMaterialProperties::SoilPropSinPhi},
    {"CRef", &TStrength::CRef, &TMaterialProperties::SoilPropCRef},
    {"CIncr", &TStrength::CIncr, &TMaterialProperties::SoilPropCIncr},
    {"VerticalRef", &TStrength::YRef, &TMaterialProperties::SoilPropYRef},
    {"Rinter", &TStrength::RInter, &TMaterialProperties::SoilPropRInter},
    {"AbsSigmaCI", &TStrength::SigCi, &TMaterialProperties::SoilPropSigCi},
    {"mi", &TStrength::Mi, &TMaterialProperties::SoilPropMi},
    {"GSI", &TStrength::GSI, &TMaterialProperties::SoilPropGSI},
    {"Disturbance", &TStrength::Disturbance, &TMaterialProperties::SoilPropDisturbance},
};
constexpr std::string_view HoekBrownKey = "IsHoekBrown";

TStrength FromProperties(const TMaterialProperties& AProperties) {
  TStrength strength;
  strength.Found = true;
  strength.HoekBrown = AProperties.IsMaterialHoekBrown;
  for (const TCachedValue& value : CachedValues) strength.*value.Field = AProperties.*value.Source;
  return strength;
}

// Finds the material by number and returns its strength parameters, or a default TStrength with
// Found false when there is none. The legacy branch fills the properties on each call; the other
// fills them once per material and takes them from the cache afterwards.
TStrength MaterialStrength(TResultData& AResultData, const TStructure& AStructure) {
  const std::int32_t number = MaterialNumberMagnitude(AStructure.GetMaterialID());
  if (UseLegacyMaterials()) {
    TQvxMaterial_Virtual* material = GetSoilMaterialByNumber(AResultData.MaterialList(), number);
    if (!material) return {};
    TMaterialProperties properties;
    FillSoilMaterialProperties(material, properties);
    return FromProperties(properties);
  }
  TQvxMaterialX* material =
      GetMaterialXForStructureType(AResultData.MaterialXList(), AStructure.StructureType(), number);
  if (!material) return {};
  TMaterialXValueCache& cache = AResultData.MaterialXPropertyCache();
  double hoekBrown = 0.0;
  TStrength strength;
  // The flag's presence stands for the whole set of values.
  if (!cache.TryGetValue(material, HoekBrownKey, hoekBrown)) {
    TMaterialProperties properties;
    FillSoilMaterialPropertiesX(material, AResultData.GenInfo(), properties);
    strength = FromProperties(properties);
    // These are the material's own values. The fixed RInter of 1 for discontinuity materials is
    // applied after both branches, so it holds for cached and fresh values and is not itself
    // stored here.
    for (const TCachedValue& value : CachedValues) cache.SetValue(material, value.Name, strength.*value.Field);
    // Stored last, so that finding the flag implies that the values above were stored before it.
    cache.SetValue(material, HoekBrownKey, strength.HoekBrown ? 1.0 : 0.0);
  } else {
    strength.Found = true;
    strength.HoekBrown = hoekBrown != 0.0;
    // The return values are not tested because the flag has been found.
    for (const TCachedValue& value : CachedValues) cache.TryGetValue(material, value.Name, strength.*value.Field);
  }
  // Discontinuity materials carry their strength themselves.
  if (ClassIsOrInheritsFrom(material->MaterialClass(), material_classes::DiscontinuityMaterialX)) strength.RInter = 1.0;
  return strength;
}

}  // namespace derived_structure_data_providers

using namespace derived_structure_data_providers;

namespace derived_structure_data_providers {

// The shear strength at the effective normal stress (compression negative); 0
// without material.
double TauMax(const TDerivedDataProvider& AProvider, const TDataQueryContext& ADQC, double ASigmaN,
              bool& AMaterialFound) {
  // Collects the cohesion c and the tangent of the friction angle from one of two models, then
  // evaluates the Mohr-Coulomb line at the normal stress and scales it by the interface factor and
  // the strength reduction.
  TResultData& data = *ADQC.GetResultData();
  const TStructure& structure = *ADQC.GetStructure();
  const TStrength strength = MaterialStrength(data, structure);
  AMaterialFound = strength.Found;
  if (!strength.Found) return 0.0;
  const double sumMsf = StrengthReductionSum(data);
  double c = 0.0;
  double tanPhi = 0.0;
  // Null for a discontinuity, which therefore takes the Mohr-Coulomb branch whatever its HoekBrown
  // flag says.
  const auto* interface = dynamic_cast<const TStructureInterface*>(&structure);
  // If the interface has no soil element, c and tanPhi stay 0; the strength is then 0 and the
  // relative shear stress 1.
  if (strength.HoekBrown && interface) {
    // The tangent Mohr-Coulomb fit of the generalised Hoek-Brown criterion at
    // the smoothed stress of the soil beside the interface.
    if (const TSoilElem* soil = interface->SoilElem()) {
      const TStressRec stress = data.StressData().NodeStress(ADQC.GetNode().ID(), *soil, true);
      // Changes to compression positive and cuts off tension: a Sigma3 of -150 gives 150, one of
      // +20 gives 0.
      const double s3 = MaxOrNaN(-stress.Sigma3(), 0.0);
      const double sigCi = strength.SigCi, gsi = strength.GSI, d = strength.Disturbance;
      // The rock mass constants of the criterion. For a GSI of 100 both exponents vanish and the
      // exponentials in a cancel, leaving mb = Mi, s = 1 and a = 0.5, the values for intact rock.
      const double mb = strength.Mi * std::exp((gsi - 100.0) / (28.0 - 14.0 * d));
      const double s = std::exp((gsi - 100.0) / (9.0 - 3.0 * d));
      const double a = 0.5 + (std::exp(-gsi / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
      const double t = mb * s3 / sigCi + s;
      // The criterion reads s1 = s3 + sigCi * t^a; k is its slope ds1/ds3 minus 1.
      const double k = a * mb * std::pow(t, a - 1.0);
      // Equates the slope 1 + k with the Mohr-Coulomb slope (1 + sinPhi) / (1 - sinPhi). With k =
      // 2 this gives sinPhi = 0.5 and a slope of 3 on both sides.
      const double sinPhi = k / (k + 2.0);
      const double cosPhi = std::sqrt(1.0 - sinPhi * sinPhi);
      // The cohesion that makes the Mohr-Coulomb line pass through the same point of the curve.
      // For intact rock with Mi = 10, sigCi = 50 and s3 = 0, k is 5, sinPhi 0.714 and c about
      // 10.2.
      c = (1.0 - sinPhi) / (2.0 * cosPhi) * (sigCi * std::pow(t, a) - 2.0 * s3 * sinPhi / (1.0 - sinPhi));
      tanPhi = sinPhi / cosPhi;
    }
  } else {
    tanPhi = std::tan(std::asin(strength.SinPhi));
    const double y = AProvider.GetRootScalarData(ADQC.CreateModifiedCopy(ctHeight));
    const double depth = strength.YRef - y;
    // Cohesion grows downwards from YRef and is constant above it. With CRef = 5, CIncr = 2, YRef
    // = 0 and y = -3 the depth is 3 and c is 11.
    c = depth > 0.0 ? strength.CRef + strength.CIncr * depth : strength.CRef;
  }
  // Compression is negative, so subtracting the product adds friction. For c = 5, ASigmaN = -100,
  // tanPhi = 0.577, RInter = 0.7 and sumMsf = 1.4 the result is 62.7 * 0.7 / 1.4, about 31.4.
  return (c - ASigmaN * tanPhi) * strength.RInter / sumMsf;
}

// Mobilised over available shear stress, at most 1; 0 without material.
double RelativeShearStress(const TDerivedDataProvider& AProvider, const TDataQueryContext& ADQC, double ASigmaN,
                           double ATau1, double ATau2) {
  bool found = false;
  const double tauMax = TauMax(AProvider, ADQC, ASigmaN, found);
  // Tested before the strength, because TauMax also returns 0 without a material and that would
  // otherwise count as fully mobilised.
  if (!found) return 0.0;
  // No usable strength (below 1e-10, or none at all, as with a missing normal
  // stress): fully mobilised, as in the soil.
  if (!(std::fabs(tauMax) > MinShearStrength)) return 1.0;
  const double tau = std::sqrt(ATau1 * ATau1 + ATau2 * ATau2);
  // Shear stresses of 3 and 4 combine to 5; against a strength of 10 the result is 0.5.
  return MinOrNaN(1.0, std::fabs(tau / tauMax));
}

// |AValue / AMax|, 0 for a maximum of exactly 0.
double RelativeToMaximum(double AValue, double AMax) { return AMax == 0.0 ? 0.0 : std::fabs(AValue / AMax); }

}  // namespace derived_structure_data_providers

// --- TDerivedStructureDataProvider -----------------------------------------------------------

bool TDerivedStructureDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!OwnScalars.Contains(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  const auto S = [&](TContourType AType) { return GetRootScalarData(ADQC.CreateModifiedCopy(AType)); };
  if (StructureVectors.IsTotal(type)) {
    AResult = GetRootVectorData(ADQC).Length();
    return true;
  }
  // Finds the family that holds the component, or null when the type is not a vector component and
  // the tests below must decide.
  const TVectorFamilies* families = StructureVectors.IsComponent(type)      ? &StructureVectors
                                    : ConditionComponents.IsComponent(type) ? &ConditionComponents
                                                                            : nullptr;
  if (families) {
    // For ctFy this requests the vector ctF and takes axis 1, its Y component.
    AResult = Component(GetRootVectorData(ADQC.CreateModifiedCopy(families->TotalOf(type))), families->AxisOf(type));
    return true;
  }
  if (Local.Scalars.Contains(type)) {
    const std::size_t i = static_cast<std::size_t>(type);
    const TQvxPointRec global = GetRootVectorData(ADQC.CreateModifiedCopy(Local.GlobalOf[i]));
    // Projects the global displacement on the local axis; the sign tells whether the movement goes
    // along the axis or against it.
    AResult = TQvxPointRec::Dot(global, LocalAxis(*ADQC.GetStructure(), Local.AxisOf[i]));
    return true;
  }
  const auto totalNormal = [&](TContourType AEffective) {
    // A separate statement, so that the effective stress is requested before the pore pressure.
    const double effective = S(AEffective);
    return effective + S(ctPActive);
  };
  if (type == ctInterfaceTotalNormalStress) {
    AResult = totalNormal(ctInterfaceEffectiveNormalStress);
    return true;
  }
  if (type == ctDiscontinuityTotalNormalStress) {
    AResult = totalNormal(ctDiscontinuityEffectiveNormalStress);
    return true;
  }
  const TStructureType structureType = ADQC.GetStructure()->StructureType();
  // Remains the answer when the structure type does not fit the quantity. The method still returns
  // true, so the request is not passed on to the base class.
  AResult = NaN;
  switch (type) {
    case ctInterfaceRelativeShearStress:
      if (Interfaces.Contains(structureType)) {
        // Named variables fix the order of the requests: normal stress, then the two shear
        // stresses, then whatever TauMax needs.
        const double sigmaN = S(ctInterfaceEffectiveNormalStress);
        const double tau1 = S(ctInterfaceShearStress);
        const double tau2 = S(ctInterfaceShearStress2);
        AResult = RelativeShearStress(*this, ADQC, sigmaN, tau1, tau2);
      }
      break;
    case ctInterfaceTauMax:
      if (Interfaces.Contains(structureType)) {
        bool found = false;
        // The flag is not looked at: without a material the strength is reported as 0.
        AResult = TauMax(*this, ADQC, S(ctInterfaceEffectiveNormalStress), found);
      }
      break;
    case ctDiscontinuityRelativeShearStress:
      if (Discontinuities.Contains(structureType)) {
        const double sigmaN = S(ctDiscontinuityEffectiveNormalStress);
        const double tau1 = S(ctDiscontinuityShearStress);
        const double tau2 = S(ctDiscontinuityShearStress2);
        AResult = RelativeShearStress(*this, ADQC, sigmaN, tau1, tau2);
      }
      break;
    case ctDiscontinuityTauMax:
      if (Discontinuities.Contains(structureType)) {
        bool found = false;
        AResult = TauMax(*this, ADQC, S(ctDiscontinuityEffectiveNormalStress), found);
      }
      break;
    case ctTskinRel:
      if (structureType == fsEmbeddedPileRow) {
        const double max = S(ctTskinMax);
        // The maximum is tested first so that the skin force is not requested when it is 0. A
        // force of -30 with a maximum of 120 gives 0.25.
        AResult = max == 0.0 ? 0.0 : RelativeToMaximum(S(ctEmbeddedStructureT1), max);
      }
      break;
    case ctTSBondRel:
      if (structureType == fsCable2D) {
        const double max = S(ctTSBondMax);
        AResult = max == 0.0 ? 0.0 : RelativeToMaximum(S(ctTSBond), max);
      }
      break;
    default:  // ctQualityLinLength
      if (LineQualityTypes.Contains(structureType)) {
        const double maxLength = ADQC.GetResultData()->MaxLineLength();
        // Length relative to the longest line in the result data: 0.5 against a longest line of 2
        // gives 0.25.
        AResult = maxLength > MinLineLength ? S(ctLength) / maxLength : 0.0;
      }
      break;
  }
  return true;
}

bool TDerivedStructureDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!Local.Vectors.Contains(type)) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  // The same type is requested as a scalar. For ctU1 that leads to the projection above, which
  // asks for the vector ctUtot and so does not return here.
  const double value = GetRootScalarData(ADQC);
  AResult = value * LocalAxis(*ADQC.GetStructure(), Local.AxisOf[static_cast<std::size_t>(type)]);
  return true;
}

// --- TDerivedStructureNodeDataProvider -------------------------------------------------------

namespace derived_structure_data_providers {

// Answered by the node provider because they are read from the structure forces of the query.
const TContourTypeSet AnchorForces = {ct2DAnchorForce, ct2DAnchorForceMin, ct2DAnchorForceMax};
// The interface water flow: normal, first and second tangential.
const TContourTypeSet WaterFlows = {ctQn, ctQ1, ctQ2};

}  // namespace derived_structure_data_providers

bool TDerivedStructureNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!AnchorForces.Contains(type)) return TDerivedNodeDataProvider::DoGetScalarData(ADQC, AResult);
  AResult = NaN;
  const TStructure& structure = *ADQC.GetStructure();
  const TResultData& data = *ADQC.GetResultData();
  // Decided before the structure forces are touched: other structures and a merely generated mesh
  // are answered with NaN.
  if (!AnchorTypes.Contains(structure.StructureType()) || data.CallType() == TCallType::cltGeneratedMesh) return true;
  const TStructureForces& forces = ADQC.GetStructureForces();
  const TStructureForcesResultType result = type == ct2DAnchorForce      ? TStructureForcesResultType::rtN
                                            : type == ct2DAnchorForceMin ? TStructureForcesResultType::rtN_EMin
                                                                         : TStructureForcesResultType::rtN_EMax;
  const double forcePerWidth = forces.GetResult(result);
  // The stored force is per unit of width; the spacing from the material turns it into the force
  // of one anchor. A stored 50 at a spacing of 2 gives 100.
  AResult = forcePerWidth * GetMaterialLSpacing(ADQC);
  return true;
}

bool TDerivedStructureNodeDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!WaterFlows.Contains(type)) return TDerivedNodeDataProvider::DoGetVectorData(ADQC, AResult);
  AResult = {0.0, 0.0, 0.0};
  const TStructure& structure = *ADQC.GetStructure();
  const TStructureType structureType = structure.StructureType();
  // The normal flow applies to interfaces alone, the tangential flows to discontinuities as well.
  const bool applies =
      type == ctQn ? Interfaces.Contains(structureType) : InterfacesAndDiscontinuities.Contains(structureType);
  if (!applies) return true;
  // X holds the flow along the normal, Y and Z the first and second tangential flow; these are not
  // global coordinates.
  const TQvxPointRec flow = ADQC.GetStructureForces().GetResultVector(TStructureForcesResultTypeVector::rtvWaterFlow);
  const TQvxPointRec normal = structure.GetNormalAtNode(ADQC.GetNode());
  const bool is3D = GenInfoOf(*ADQC.GetResultData()).Is3D();
  switch (type) {
    case ctQn: AResult = flow.X * normal; break;
    case ctQ1:
      // In 2D the tangent is the normal turned a quarter counterclockwise, so a normal of (1, 0)
      // gives (0, 1). Reversing the normal therefore reverses the direction drawn for ctQ1 too.
      AResult = is3D ? flow.Y * LocalAxis(structure, 0) : flow.Y * TQvxPointRec{-normal.Y, normal.X, 0.0};
      break;
    default:  // ctQ2
      // A 2D model has a single tangent in its plane, so there the second tangential flow stays
      // the zero vector.
      if (is3D) AResult = flow.Z * LocalAxis(structure, 1);
      break;
  }
  return true;
}

}  // namespace qvx
