/*
 * Derives kinematic, flow and water results from other contour types at the same location.
 * Constant tables, built once when the program loads, say which total and axis a component belongs
 * to and which extremes are special. Each provider method first tests the requested type against
 * its table and hands what is not listed to its base class; otherwise it asks the root of its
 * chain for the source types and combines them. Such a question may come back to the same provider
 * with another type, so the chain of sources must end at types read elsewhere. The one mutable
 * shared item is a per-thread list that stops vector-from-scalar requests from nesting in
 * themselves.
 */
#include "results/DerivedKinematicDataProviders.h"

#include <cmath>
#include <utility>
#include <vector>

#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "results/DerivedProviderSupport.h"

namespace qvx {

namespace derived_kinematic_data_providers {

using namespace derived_providers;
using enum TContourType;

// ctXYZ is listed so that the components find their source. TDerivedPointDataProvider answers the
// components only, so the position vector itself has to come from another provider.
const TVectorFamilies Coordinates = {{ctXYZ, ctX, ctY, ctZ}};
const TVectorFamilies ConnectivityDisplacement = {{ctCUtot, ctCUx, ctCUy, ctCUz}};

// Each row must hold the total first and then X, Y, Z, because the position in the row becomes the
// axis number 0, 1 or 2.
const TVectorFamilies Flow = {
    {ctFlowField, ctQx, ctQy, ctQz},
    {ctQtTot, ctQtx, ctQty, ctQtz},
    {ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz},
    {ctActualPermeability, ctActualPermeabilityX, ctActualPermeabilityY, ctActualPermeabilityZ},
    {ctVapourFluxTot, ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ},
    {ctHydraulicGradientTot, ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz},
};

// The scalar families of displacements, velocities and accelerations.
const TVectorFamilies Motion = {
    {ctUtot, ctUx, ctUy, ctUz},         {ctdUtot, ctdUx, ctdUy, ctdUz}, {ctPUtot, ctPUx, ctPUy, ctPUz},
    {ctVtot, ctVx, ctVy, ctVz},         {ctAtot, ctAx, ctAy, ctAz},     {ctAgtot, ctAgx, ctAgy, ctAgz},
    {ctSPUtot, ctSPUx, ctSPUy, ctSPUz},
};
// Whose components the vector slot also answers (interface relative displacements).
const TVectorFamilies MotionVectors = {
    {ctUtot, ctUx, ctUy, ctUz},
    {ctdUtot, ctdUx, ctdUy, ctdUz},
    {ctPUtot, ctPUx, ctPUy, ctPUz},
    {ctVtot, ctVx, ctVy, ctVz},
    {ctAtot, ctAx, ctAy, ctAz},
    {ctAgtot, ctAgx, ctAgy, ctAgz},
    {ctSPUtot, ctSPUx, ctSPUy, ctSPUz},
    {ctIRelUtot, ctIRelUx, ctIRelUy, ctIRelUz},
    {ctIReldUtot, ctIReldUx, ctIReldUy, ctIReldUz},
    {ctIRelPUtot, ctIRelPUx, ctIRelPUy, ctIRelPUz},
};
// These four are also in Motion and MotionVectors, so the set test alone would accept them for a
// plate; DeclinedOnPlate takes them out again.
const TContourTypeSet PlateDisplacements = {ctSPUx, ctSPUy, ctSPUz, ctSPUtot};

// Extremes of the acceleration in units of g and the extreme they divide.
struct TInG {
  TContourType Asked;
  TContourType Source;
};
// Every type in the left column needs its source in the right one: the scalar slot divides that
// source by gravity, so ctAgxMin is ctAxMin over g.
constexpr TInG AccelerationExtremesInG[] = {
    {ctAgxMin, ctAxMin},   {ctAgyMin, ctAyMin},   {ctAgzMin, ctAzMin},       {ctAgxMax, ctAxMax},
    {ctAgyMax, ctAyMax},   {ctAgzMax, ctAzMax},   {ctAgtotMax, ctAtotMax},   {ctAgtotMin, ctAtotMin},
    {ctPAgxMin, ctPAxMin}, {ctPAgyMin, ctPAyMin}, {ctPAgzMin, ctPAzMin},     {ctPAgxMax, ctPAxMax},
    {ctPAgyMax, ctPAyMax}, {ctPAgzMax, ctPAzMax}, {ctPAgtotMax, ctPAtotMax}, {ctPAgtotMin, ctPAtotMin},
};

// Extremes of one component, which become vectors along their axis.
constexpr TContourType ComponentExtremes[3][14] = {
    {ctUxMin, ctUxMax, ctVxMin, ctVxMax, ctAxMin, ctAxMax, ctAgxMin, ctAgxMax, ctPUxMin, ctPUxMax, ctPVxMin, ctPVxMax,
     ctPAxMin, ctPAxMax},
    {ctUyMin, ctUyMax, ctVyMin, ctVyMax, ctAyMin, ctAyMax, ctAgyMin, ctAgyMax, ctPUyMin, ctPUyMax, ctPVyMin, ctPVyMax,
     ctPAyMin, ctPAyMax},
    {ctUzMin, ctUzMax, ctVzMin, ctVzMax, ctAzMin, ctAzMax, ctAgzMin, ctAgzMax, ctPUzMin, ctPUzMax, ctPVzMin, ctPVzMax,
     ctPAzMin, ctPAzMax},
};

// Per contour type: the source of an extreme in g, and the axis of a component extreme.
struct TExtremeTables {
  TContourTypeSet InG;
  // Holds a meaningful entry only for types in InG; the others keep the zero-initialised value, so
  // InG must be tested first.
  std::array<TContourType, ContourTypeCount> SourceOf{};
  TContourTypeSet AlongAxis;
  // Types outside AlongAxis also read 0 here, which looks like the X axis, so AlongAxis must be
  // tested first.
  std::array<std::int8_t, ContourTypeCount> AxisOf{};
  TExtremeTables() {
    for (const TInG& row : AccelerationExtremesInG) {
      InG.Include(row.Asked);
      SourceOf[static_cast<std::size_t>(row.Asked)] = row.Source;
    }
    for (std::int8_t axis = 0; axis < 3; ++axis)
      for (const TContourType type : ComponentExtremes[axis]) {
        AlongAxis.Include(type);
        // The row number in ComponentExtremes is the axis: ctAgyMax stands in row 1 and so ends up
        // along Y.
        AxisOf[static_cast<std::size_t>(type)] = axis;
      }
  }
};
// Must stay above DisplacementScalars and DisplacementVectors: objects of one source file are
// initialised in the order of their definition, and both sets copy from this one.
const TExtremeTables Extremes;

const TContourTypeSet DisplacementScalars = Motion.Totals() | Motion.Components() | Extremes.InG;
// Totals other than ctAgtot are left out, since their vectors are the input from which the
// components are taken. ctAgtot is the exception because it can be computed from ctAtot.
const TContourTypeSet DisplacementVectors = MotionVectors.Components() | Extremes.AlongAxis | TContourTypeSet{ctAgtot};

const TContourTypeSet WaterScalars = {ctPSteady,
                                      ctPWater,
                                      ctPActive,
                                      ctGWHead,
                                      ctSuction,
                                      ctEffSuction,
                                      ctEffSaturationAsPercentage,
                                      ctIceSaturationAsPercentage,
                                      ctPorePressureRatio};
const TVectorFamilies WaterLoads = {{ctWaterLoad, ctWaterLoadX, ctWaterLoadY, ctWaterLoadZ},
                                    {ctWaterLoadRaw, ctWaterLoadRawX, ctWaterLoadRawY, ctWaterLoadRawZ}};

// Reference stresses of this size or smaller count as zero in the pore-pressure ratio.
constexpr double ZeroReferenceStress = 1e-12;

// The gravitational acceleration of the project in storage units.
double Gravity(const TDataQueryContext& ADQC) { return GenInfoOf(*ADQC.GetResultData()).Gravity(); }

// The rule every family provider shares: the length of a total, a component of its total.
template <class TProvider>
double FamilyScalar(const TProvider& AProvider, const TVectorFamilies& AFamilies, const TDataQueryContext& ADQC) {
  // The type must be a total or a component of AFamilies; callers check this first. With a ctUtot
  // vector of (3, 4, 0), ctUtot gives 5 and ctUy gives 4.
  const TContourType type = ADQC.FContourType;
  if (AFamilies.IsTotal(type)) return AProvider.GetRootVectorData(ADQC).Length();
  return Component(AProvider.GetRootVectorData(ADQC.CreateModifiedCopy(AFamilies.TotalOf(type))),
                   AFamilies.AxisOf(type));
}

// The vector form of a component keeps its place in space: with a total of (3, 4, 0), the Y
// component becomes (0, 4, 0). Only components may be passed, as a total has no axis.
template <class TProvider>
TQvxPointRec FamilyComponentVector(const TProvider& AProvider, const TVectorFamilies& AFamilies,
                                   const TDataQueryContext& ADQC) {
  const TContourType type = ADQC.FContourType;
  const int axis = AFamilies.AxisOf(type);
  return AlongAxis(axis,
                   Component(AProvider.GetRootVectorData(ADQC.CreateModifiedCopy(AFamilies.TotalOf(type))), axis));
}

// The gravity direction tilted by the reached pseudo-static acceleration (in
// units of g; none when its X component is NaN, and none along a component the
// step does not hold).
TQvxPointRec GravityDirection(const TCalcInfo& ACalcInfo) {
  TQvxPointRec a{0.0, 0.0, 0.0};
  const auto held = [](double AValue) { return std::isnan(AValue) ? 0.0 : AValue; };
  if (const TReached* reached = ACalcInfo.Reached())
    if (!std::isnan(reached->PseudoStaticAccelerationX()))
      a = {reached->PseudoStaticAccelerationX(), held(reached->PseudoStaticAccelerationY()),
           held(reached->PseudoStaticAccelerationZ())};
  // The vertical is Z in 3D and Y in 2D. A pseudo-static acceleration of (0.75, 0, 0) in 3D gives
  // (-0.75, 0, -1), whose length is 1.25.
  if (ACalcInfo.Is3D()) return {-a.X, -a.Y, -1.0 - a.Z};
  return {-a.X, -1.0 - a.Y, 0.0};
}

// The calculation's weight factor of the request's result data.
double WeightFactor(const TDataQueryContext& ADQC) {
  return TWaterDataProviderHelper::GetWeightFactor(ADQC.GetResultData()->CalcInfo());
}

// Zero gives 0, and so does NaN, since both comparisons fail for it.
double Sign(double AValue) { return AValue > 0.0 ? 1.0 : AValue < 0.0 ? -1.0 : 0.0; }

// The (chain, contour type) pairs whose vector the vector-from-scalar provider
// is computing on this thread.
thread_local std::vector<std::pair<const TRootDataProvider*, TContourType>> VectorsFromScalarsInProgress;

}  // namespace derived_kinematic_data_providers

using namespace derived_kinematic_data_providers;

// --- TWaterDataProviderHelper ----------------------------------------------------------------

double TWaterDataProviderHelper::GetWeightFactor(const TCalcInfo* ACalcInfo) {
  if (!ACalcInfo || !ACalcInfo->Reached()) return 1.0;
  double length = GravityDirection(*ACalcInfo).Length();
  // The length vanishes when the acceleration exactly cancels gravity, for example (0, 0, -1) in
  // 3D. Counting it as 1 keeps GetGWHead from dividing by zero in that case.
  if (length == 0.0) length = 1.0;
  // A step that stores no weight multiplier (a project database without it)
  // has its weight wholly applied, as without any reached values.
  const double weight = ACalcInfo->Reached()->SumMWeight();
  return (std::isnan(weight) ? 1.0 : weight) * length;
}

double TWaterDataProviderHelper::GetGWHead(const TDataQueryContext& ADQC, const TQvxPointRec& APosition,
                                           double AWaterResult) {
  const TResultData& data = *ADQC.GetResultData();
  const TCalcInfo* calcInfo = data.CalcInfo();
  const double height = calcInfo && calcInfo->Is3D() ? APosition.Z : APosition.Y;
  // Pressure is negative in compression, so it raises the head: height 3, pressure -20, unit
  // weight 10 and factor 1 give 3 + 2 = 5. The factor is divided out because ctPSteady was
  // multiplied by it.
  return height - AWaterResult / (GenInfoOf(data).WWater() * GetWeightFactor(calcInfo));
}

// --- TDerivedPointDataProvider ---------------------------------------------------------------

bool TDerivedPointDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  if (Coordinates.IsComponent(ADQC.FContourType)) {
    AResult = FamilyScalar(*this, Coordinates, ADQC);
    return true;
  }
  if (ADQC.FContourType != ctHeight) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  // The dimension is read from the general information here, so a height request on result data
  // without it throws instead of being declined.
  const bool is3D = GenInfoOf(*ADQC.GetResultData()).Is3D();
  AResult = GetRootScalarData(ADQC.CreateModifiedCopy(is3D ? ctZ : ctY));
  return true;
}

bool TDerivedPointDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  if (!Coordinates.IsComponent(ADQC.FContourType)) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  AResult = FamilyComponentVector(*this, Coordinates, ADQC);
  return true;
}

// --- TDerivedNodeDataProvider ----------------------------------------------------------------

bool TDerivedNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!ConnectivityDisplacement.IsComponent(type) && !ConnectivityDisplacement.IsTotal(type))
    return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  AResult = FamilyScalar(*this, ConnectivityDisplacement, ADQC);
  return true;
}

bool TDerivedNodeDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  // The total is declined in this slot although the scalar slot accepts it: its length can be
  // derived, but its vector is the source of everything here.
  if (!ConnectivityDisplacement.IsComponent(ADQC.FContourType))
    return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  AResult = FamilyComponentVector(*this, ConnectivityDisplacement, ADQC);
  return true;
}

// --- TDerivedFlowDataProvider ----------------------------------------------------------------

bool TDerivedFlowDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!Flow.IsComponent(type) && !Flow.IsTotal(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  AResult = FamilyScalar(*this, Flow, ADQC);
  return true;
}

bool TDerivedFlowDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  if (!Flow.IsComponent(ADQC.FContourType)) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  AResult = FamilyComponentVector(*this, Flow, ADQC);
  return true;
}

// --- TDerivedDisplacementDataProvider --------------------------------------------------------

namespace derived_kinematic_data_providers {

// Plate displacements of a plate are read only, never derived.
bool DeclinedOnPlate(const TDataQueryContext& ADQC) {
  // The type is tested before the structure is asked for, so requests for other types never touch
  // the structure.
  if (!PlateDisplacements.Contains(ADQC.FContourType)) return false;
  const TStructureType type = ADQC.GetStructure()->StructureType();
  return type == TStructureType::fsPlate || type == TStructureType::fsPlate2D;
}

}  // namespace derived_kinematic_data_providers

bool TDerivedDisplacementDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  // A request declined on a plate goes on to the base class exactly like a type that is not in the
  // set.
  if (!DisplacementScalars.Contains(type) || DeclinedOnPlate(ADQC))
    return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  // Has to come before FamilyScalar: these extremes belong to no family in Motion, so they have no
  // total or axis to look up there.
  if (Extremes.InG.Contains(type)) {
    const double source = GetRootScalarData(ADQC.CreateModifiedCopy(Extremes.SourceOf[static_cast<std::size_t>(type)]));
    AResult = source / Gravity(ADQC);
    return true;
  }
  // ctAgx takes two steps: it asks for the vector of ctAgtot, which the vector slot below makes
  // from ctAtot. With ctAtot (2, 0, 4) and gravity 10 the result is 0.2.
  AResult = FamilyScalar(*this, Motion, ADQC);
  return true;
}

bool TDerivedDisplacementDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!DisplacementVectors.Contains(type) || DeclinedOnPlate(ADQC))
    return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  // ctAgtot is a total without an axis, so it must not reach FamilyComponentVector in the last
  // branch.
  if (type == ctAgtot) {
    const TQvxPointRec acceleration = GetRootVectorData(ADQC.CreateModifiedCopy(ctAtot));
    AResult = (1.0 / Gravity(ADQC)) * acceleration;
  } else if (Extremes.AlongAxis.Contains(type)) {
    // Asks for the scalar of the same type, which for extremes in g returns to the scalar slot
    // above. ctAyMax 5 with gravity 10 gives ctAgyMax 0.5 and the vector (0, 0.5, 0).
    AResult = AlongAxis(Extremes.AxisOf[static_cast<std::size_t>(type)], GetRootScalarData(ADQC));
  } else {
    AResult = FamilyComponentVector(*this, MotionVectors, ADQC);
  }
  return true;
}

// --- TDerivedWaterDataProvider ---------------------------------------------------------------

bool TDerivedWaterDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!WaterScalars.Contains(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  // Goes through the root and not through this object, so a provider asked earlier can supply an
  // input before it is derived here.
  const auto S = [&](TContourType AType) { return GetRootScalarData(ADQC.CreateModifiedCopy(AType)); };
  switch (type) {
    case ctPSteady: {
      const TCalcInfo* calcInfo = ADQC.GetResultData()->CalcInfo();
      const double w = TWaterDataProviderHelper::GetWeightFactor(calcInfo);
      const double steady = S(ctPSteadyWithSuction);
      // The cut-off is applied before the weight factor: steady 5, cut-off 3 and factor 2 give 6,
      // not 3. A NaN in either operand of the minimum is kept.
      AResult =
          calcInfo && calcInfo->UseTensionCutoff() ? w * MinOrNaN(steady, calcInfo->TensionCutoffValue()) : w * steady;
      break;
    }
    case ctPWater: {
      // A separate statement fixes the order of the two requests; within one sum the compiler
      // could ask for either first.
      const double steady = S(ctPSteady);
      AResult = steady + S(ctPExcess);
      break;
    }
    case ctPActive: {
      const double saturation = S(ctEffSaturationAsRatio);
      AResult = saturation * S(ctPWater);
      break;
    }
    case ctGWHead: {
      (void)ADQC.GetResultData();
      const TQvxPointRec position = GetRootVectorData(ADQC.CreateModifiedCopy(ctXYZ));
      const double water = S(ctPWater);
      AResult = TWaterDataProviderHelper::GetGWHead(ADQC, position, water);
      break;
    }
    // Only positive pore pressure is suction: 15 stays 15 and -20 becomes 0, while NaN stays NaN
    // and is not turned into 0.
    case ctSuction: AResult = MaxOrNaN(0.0, S(ctPWater)); break;
    case ctEffSuction: {
      const double saturation = S(ctEffSaturationAsRatio);
      AResult = saturation * S(ctSuction);
      break;
    }
    case ctEffSaturationAsPercentage: AResult = S(ctEffSaturationAsRatio) * 100.0; break;
    case ctIceSaturationAsPercentage: AResult = S(ctIceSaturationAsRatio) * 100.0; break;
    // Reached by ctPorePressureRatio alone, as the other eight members of WaterScalars have a
    // case. A type added to that set needs its own case, or it would be answered with this ratio.
    default: {  // ctPorePressureRatio
      const double reference = S(ctSig1_0);
      // With a zero reference the excess pressure is not requested at all, so the answer is 0 even
      // where none is available. A NaN reference fails the comparison and makes the ratio NaN.
      AResult = std::fabs(reference) <= ZeroReferenceStress ? 0.0 : S(ctPExcess) / reference;
      break;
    }
  }
  return true;
}

// --- TDerivedStructureWaterDataProvider ------------------------------------------------------

bool TDerivedStructureWaterDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (WaterLoads.IsTotal(type) || WaterLoads.IsComponent(type)) {
    AResult = FamilyScalar(*this, WaterLoads, ADQC);
    return true;
  }
  // The base class asks the root for ctPWater when it derives suction or active pressure, so those
  // can pick up the load-based pressure computed below.
  if (type != ctPWater) return TDerivedWaterDataProvider::DoGetScalarData(ADQC, AResult);
  const TStructure* structure = ADQC.GetStructure();
  const auto* load = dynamic_cast<const TStructureWDistLoad*>(structure);
  // Pore pressures of places that carry no water load are computed as elsewhere.
  if (!load) return TDerivedWaterDataProvider::DoGetScalarData(ADQC, AResult);
  const double w = WeightFactor(ADQC);
  const double raw = GetRootScalarData(ADQC.CreateModifiedCopy(ctWaterLoadRaw));
  double sign = -1.0;
  // A 2D load keeps the sign -1. Otherwise the raw load vector is compared with the normal: normal
  // (0, 0, 1) and load (0, 0, -30) give -1, so a raw size of 30 with factor 1 becomes -30. A load
  // at right angles to the normal gives 0.
  if (!dynamic_cast<const TStructureWDistLoad2d*>(load))
    sign = Sign(TQvxPointRec::Dot(load->GetNormal(), GetRootVectorData(ADQC.CreateModifiedCopy(ctWaterLoadRaw))));
  AResult = w * sign * raw;
  return true;
}

// --- TDerivedVectorFromScalarDataProvider ----------------------------------------------------

bool TDerivedVectorFromScalarDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  // The location is not part of the key, so while one is in progress, a request for the same type
  // on the same chain is declined even at another place. Different types may nest.
  const std::pair<const TRootDataProvider*, TContourType> request{RootDataProvider(), ADQC.FContourType};
  auto& inProgress = VectorsFromScalarsInProgress;
  for (const auto& entry : inProgress)
    if (entry == request) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  inProgress.push_back(request);
  // Removes the entry on every way out, also when the scalar request throws. Otherwise the type
  // would stay declined on this thread. Nested calls end in reverse order, so the last entry is
  // always the own one.
  struct TPop {
    std::vector<std::pair<const TRootDataProvider*, TContourType>>& List;
    ~TPop() { List.pop_back(); }
  } pop{inProgress};
  const double s = GetRootScalarData(ADQC);
  AResult = {s, s, s};
  return true;
}

}  // namespace qvx
