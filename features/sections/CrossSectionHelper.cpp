/*
 * Turns a section through the model into values, forces, ranges and drawings.
 * BuildCrossSectionList is the entry: it rebuilds the cut lists, then InitializeResults has the
 * section evaluate the displayed quantity at the cut points before integrating them into an
 * equivalent force or a discharge. The integrals differ for planes and lines and live in the two
 * derived classes. Values sit in six fixed slots per point (vector x, y, z, the scalar, two more
 * scalars for envelopes), and the range, force and value methods rely on that layout. Ranges,
 * drawing and value lists walk the same list of cut soil elements and need it built first.
 */
#include "features/sections/CrossSectionHelper.h"

#include <cmath>
#include <memory>

#include "core/Box.h"
#include "features/sections/UnitDirection.h"
#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DeformationHelper.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewVisibility.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace cross_section_helper {

using R = TQvxPointRec;
using enum TContourType;

// A vector family: its components and its total.
struct TVectorFamily {
  // The table below initialises these by position, so the order X, Y, Z, Total must stay.
  TContourType X, Y, Z, Total;
};
// VectorComponents searches this from the top and takes the first match. A quantity missing here
// has no vector form, apart from temperature, which is handled there.
constexpr TVectorFamily VectorFamilies[] = {
    {ctUx, ctUy, ctUz, ctUtot},
    {ctdUx, ctdUy, ctdUz, ctdUtot},
    {ctPUx, ctPUy, ctPUz, ctPUtot},
    {ctVx, ctVy, ctVz, ctVtot},
    {ctAx, ctAy, ctAz, ctAtot},
    {ctAgx, ctAgy, ctAgz, ctAgtot},
    {ctQx, ctQy, ctQz, ctFlowField},
    {ctQtx, ctQty, ctQtz, ctQtTot},
    {ctQEPPx, ctQEPPy, ctQEPPz, ctQEPP},
    {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot},
    {ctSPUx, ctSPUy, ctSPUz, ctSPUtot},
    {ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz, ctHydraulicGradientTot},
};

// DetermineContourTypes uses this to blank such quantities, so the section is not asked to
// evaluate them at the cut points.
bool IsPlasticPointHistory(TContourType A) {
  switch (A) {
    case ctPlasticPointHistoryMohrCoulomb:
    case ctPlasticPointHistoryTensionCutOff:
    case ctPlasticPointHistoryCap:
    case ctPlasticPointHistoryHardening:
    case ctPlasticPointHistoryCapHardening:
    case ctPlasticPointHistoryLiquefaction: return true;
    default: return false;
  }
}

// Guards the divisions of moment by force below. The limit is absolute, and a NaN force compares
// false, so it also counts as not significant.
bool Significant(double AForce) { return std::fabs(AForce) > 1e-10; }

}  // namespace cross_section_helper

using namespace cross_section_helper;

TCrossSectionHelper::TCrossSectionHelper(TVisualizationBase& AVisualization, TBaseCrossSection& ASection,
                                         TDeformationHelper& ADeformationHelper)
    : FVisualization(AVisualization), FCrossSectionData(ASection), FDeformationHelper(ADeformationHelper) {}

// --- cutting and evaluating ---------------------------------------------------------------------------

bool TCrossSectionHelper::BuildCrossSectionList(TEquivalentForcesRec& AEquivalentForces) {
  // Results are prepared before the section is cut and evaluated; the values computed at the end
  // of this method are read from them.
  FVisualization.PrepareResultData();
  // The lists of the previous cut are dropped first, so the count below concerns the new cut
  // alone.
  FCrossSectionData.EmptyCrossSectionLists();
  FCrossSectionData.BuildCrossSectionList(1e-12);
  // Structures need the data model; without one only the soil is cut.
  if (TDataModel* model = FVisualization.DataModel()) FCrossSectionData.BuildStructureList(model->StructureList());
  // The result tells whether the section met soil. A cut through structures alone returns false.
  const int cut = FCrossSectionData.CrossSectionSoilElemList().Count();
  InitializeResults(AEquivalentForces);
  return cut > 0;
}

// Can follow a change of displayed quantity or step without cutting again, since it touches the
// values and not the lists.
void TCrossSectionHelper::InitializeResults(TEquivalentForcesRec& AEquivalentForces) {
  const TCrossSectionContourTypes types = DetermineContourTypes();
  const TDisplayManager& display = *FVisualization.DisplayManager();
  // The types are passed with their ctNone gaps, so that a value's position in a point tells its
  // role.
  FCrossSectionData.CalculateValuesForCrossSectionSoilElemList(std::vector<TContourType>(types.begin(), types.end()),
                                                               display.UseSmoothing(), display.StateParameterIndex());
  // Has to come after the evaluation: the samplers read the values just stored in the points.
  CalculateEquivalentForces(AEquivalentForces);
}

// A total expands to its three components, while a single component keeps its own place: ctUtot
// gives {ctUx, ctUy, ctUz}, ctUy gives {ctNone, ctUy, ctNone}. A quantity outside the table gives
// three times ctNone.
std::array<TContourType, 3> TCrossSectionHelper::VectorComponents(TContourType AContourType) {
  for (const TVectorFamily& family : VectorFamilies) {
    if (AContourType == family.Total) return {family.X, family.Y, family.Z};
    if (AContourType == family.X) return {family.X, ctNone, ctNone};
    if (AContourType == family.Y) return {ctNone, family.Y, ctNone};
    if (AContourType == family.Z) return {ctNone, ctNone, family.Z};
  }
  // Temperature belongs to no family and takes the first place alone, which is enough for
  // CanShowAsVector to accept it.
  if (AContourType == ctTemperature) return {ctTemperature, ctNone, ctNone};
  return {ctNone, ctNone, ctNone};
}

// The scalar is asked for only after HasScalar has confirmed there is one. One component different
// from ctNone is enough.
bool TCrossSectionHelper::CanShowAsVector(const TReportInformation& AItem) {
  if (!AItem.IsImage() || !AItem.HasScalar()) return false;
  const std::array<TContourType, 3> components = VectorComponents(AItem.GetScalarContour(0));
  return components[0] != ctNone || components[1] != ctNone || components[2] != ctNone;
}

// Slots 0 to 2 hold the vector, slot 3 the leading scalar, slots 4 and 5 the second and third
// scalar. A scalar item showing ctUtot gives {ctUx, ctUy, ctUz, ctUtot, ctNone, ctNone}. An item
// that is no image leaves the six slots at ctNone.
TCrossSectionContourTypes TCrossSectionHelper::DetermineContourTypes(const TReportInformation& AItem) {
  TCrossSectionContourTypes types;
  types.fill(ctNone);
  if (!AItem.IsImage()) return types;
  // A vector named by the item itself takes precedence over one derived from its scalar.
  if (AItem.HasVector()) {
    const TContourVectorType vector = AItem.VectorContour();
    types[0] = vector[0];
    types[1] = vector[1];
    types[2] = vector[2];
  } else if (CanShowAsVector(AItem)) {
    const std::array<TContourType, 3> components = VectorComponents(AItem.GetScalarContour(0));
    types[0] = components[0];
    types[1] = components[1];
    types[2] = components[2];
  }
  if (AItem.HasScalar()) {
    types[3] = AItem.GetScalarContour(0);
    // Exactly three scalars fill the last two slots; with two, the second is ignored.
    if (AItem.ScalarCount() == 3) {
      types[4] = AItem.GetScalarContour(1);
      types[5] = AItem.GetScalarContour(2);
    }
  }
  // Done last and in place, so that blanking one slot does not shift the others.
  for (TContourType& type : types)
    if (IsPlasticPointHistory(type)) type = ctNone;
  return types;
}

TCrossSectionContourTypes TCrossSectionHelper::DetermineContourTypes() const {
  return DetermineContourTypes(FVisualization.DisplayManager()->DisplayType());
}

// The result filter, the choice between force and discharge and the drawing colours are all
// decided by this one type, not by the slots.
TContourType TCrossSectionHelper::DisplayedContourType() const {
  return FVisualization.DisplayManager()->DisplayType().GetLeadingContourType();
}

// Stresses and pore pressures, whose integral over the cut is a force with a point of action. A
// type added here goes through CalculateStressEquivalentForces and is never treated as a flow.
bool TCrossSectionHelper::IsStressEquivalentContourType(TContourType AContourType) {
  switch (AContourType) {
    case ctEffNormalStress:
    case ctTotNormalStress:
    case ctTotShearStress:
    case ctPExcess:
    case ctPActive:
    case ctPActivePhase:
    case ctPWater: return true;
    default: return false;
  }
}

// Independent of the displayed quantity: the element exists, is not filtered out and is active.
// The null test comes first because the other two dereference the pointer.
bool TCrossSectionHelper::IsPresent(const TCrossSectionSoilElem& AElement) {
  const TSoilElem* element = AElement.SoilElem();
  return element && !element->IsFiltered() && element->IsActive();
}

// Adds the result filter for the displayed quantity. IsPresent must stand first, as it rules out
// the null element that is dereferenced after it.
bool TCrossSectionHelper::IsShown(const TCrossSectionSoilElem& AElement) const {
  return IsPresent(AElement) &&
         !FVisualization.ResultFilter().IsResultFiltered(DisplayedContourType(), *AElement.SoilElem());
}

// --- equivalent force and discharge --------------------------------------------------------------------

void TCrossSectionHelper::CalculateEquivalentForces(TEquivalentForcesRec& AEquivalentForces) {
  // Cleared first, so a quantity that is neither stress nor flow leaves no force showing. The
  // other fields keep their old contents, so readers must test Present before using them.
  AEquivalentForces.Present = false;
  const TContourType type = DisplayedContourType();
  if (IsStressEquivalentContourType(type)) CalculateStressEquivalentForces(AEquivalentForces);
  else if (IsFlowContourType(type)) CalculateTotalDischarge(AEquivalentForces);
}

// Reads slot 3, the leading scalar, so the integral is that of the displayed value itself, without
// a direction factor.
TFunctionSampler TCrossSectionHelper::ScalarSampler() const {
  return [](const TCrossSectionSoilElemPoint& APoint) { return APoint.Scalar(); };
}

// Withdraws a force whose point of action falls outside the model, as can happen when values of
// opposite sign nearly cancel and moment over force grows large. Force and ArmPos stay as
// computed. ArmPos must already be in storage units here.
void TCrossSectionHelper::CheckArmInBounds(TEquivalentForcesRec& AEquivalentForces) const {
  if (!AEquivalentForces.Present) return;
  const TDataModel* model = FVisualization.DataModel();
  if (model && !const_cast<TDataModel*>(model)->GeometryBounds().Contains(AEquivalentForces.ArmPos))
    AEquivalentForces.Present = false;
}

// Finds the force and the point where it acts. The first moments about the start point along two
// directions in the plane, divided by the force, give the distances to that point: a force of 20
// with moments 60 and 40 acts 3 along d1 and 2 along d2.
void TCrossSectionHelper3DPlane::CalculateStressEquivalentForces(TEquivalentForcesRec& AEquivalentForces) {
  const TBaseCrossSection& section = CrossSectionData();
  const R d1 = UnitDirection(section.EndPoint() - section.StartPoint());
  // Perpendicular to both d1 and the normal, hence the second direction in the plane. The moments
  // and the arm must use the same pair of directions.
  const R d2 = UnitDirection(R::Cross(d1, section.Normal()));
  const TFunctionSampler sampler = ScalarSampler();
  const double force = section.IntegratePlaneValuesForce(sampler);
  const double m1 = section.IntegratePlaneValuesMoment(section.StartPoint(), d1, sampler);
  const double m2 = section.IntegratePlaneValuesMoment(section.StartPoint(), d2, sampler);
  AEquivalentForces.Force = force;
  // Tested before the divisions below, which a force near zero would blow up.
  AEquivalentForces.Present = Significant(force);
  if (AEquivalentForces.Present) {
    // Moment over force is a length in presentation units, so the start point is converted before
    // adding and the sum converted back afterwards.
    const R arm = ToPresentationPoint(section.StartPoint()) + (m1 / force) * d1 + (m2 / force) * d2;
    AEquivalentForces.ArmPos = ToStoragePoint(arm);
  }
  CheckArmInBounds(AEquivalentForces);
}

// Only the amount is set. A discharge has no point of action here, and DrawEquivalentForcesArrow
// returns early for flow quantities.
void TCrossSectionHelper3DPlane::CalculateTotalDischarge(TEquivalentForcesRec& AEquivalentForces) {
  AEquivalentForces.Force = CrossSectionData().IntegratePlaneValuesForce(GetFlowFunctionSampler());
  AEquivalentForces.Present = Significant(AEquivalentForces.Force);
}

// The same reasoning as for the plane with one direction: a force of 50 and a moment of 200 put
// the arm 4 from the start point along the line. The moment is also kept in the record.
void TCrossSectionHelper3DLine::CalculateStressEquivalentForces(TEquivalentForcesRec& AEquivalentForces) {
  const TBaseCrossSection& section = CrossSectionData();
  const TFunctionSampler sampler = ScalarSampler();
  AEquivalentForces.Force = section.IntegrateLineValuesForce(sampler);
  AEquivalentForces.Moment = section.IntegrateLineValuesMoment(section.StartPoint(), sampler);
  AEquivalentForces.Present = Significant(AEquivalentForces.Force);
  if (AEquivalentForces.Present) {
    // The direction is needed only for the arm, so it is formed once the force is known to be
    // significant.
    const R d = UnitDirection(section.EndPoint() - section.StartPoint());
    AEquivalentForces.ArmPos = ToStoragePoint(ToPresentationPoint(section.StartPoint()) +
                                              (AEquivalentForces.Moment / AEquivalentForces.Force) * d);
    // Set after the conversion to storage units, so nothing later can bring a Z back, and before
    // the bounds test, which sees the final position.
    if (ArmInPlane()) AEquivalentForces.ArmPos.Z = 0;
  }
  CheckArmInBounds(AEquivalentForces);
}

void TCrossSectionHelper3DLine::CalculateTotalDischarge(TEquivalentForcesRec& AEquivalentForces) {
  AEquivalentForces.Force = CrossSectionData().IntegrateLineValuesForce(GetFlowFunctionSampler());
  AEquivalentForces.Present = Significant(AEquivalentForces.Force);
}

// Gives the flow through the cut per unit of its size: the part of the flow along the normal. With
// the normal (0.6, 0.8, 0) and the flow (5, 10, 0) a displayed total gives 3 + 8 = 11, whereas the
// x component alone gives 5 * 0.6 = 3.
TFunctionSampler TCrossSectionHelper::GetFlowFunctionSampler() const {
  const TContourType type = DisplayedContourType();
  const R normal = FCrossSectionData.Normal();
  // The choice is made once here, so the sampler does not go through the long list of types at
  // each point. fNone samples as 0.
  enum class TFlow { fNone, fX, fY, fZ, fVector } flow = TFlow::fNone;
  switch (type) {
    case ctTemperature:
    case ctQx:
    case ctQtx:
    case ctQEPPx:
    case ctVapourFluxX:
    case ctHydraulicGradientx: flow = TFlow::fX; break;
    case ctQy:
    case ctQty:
    case ctQEPPy:
    case ctVapourFluxY:
    case ctHydraulicGradienty: flow = TFlow::fY; break;
    case ctQz:
    case ctQtz:
    case ctQEPPz:
    case ctVapourFluxZ:
    case ctHydraulicGradientz: flow = TFlow::fZ; break;
    // Totals are magnitudes and carry no direction, so their case uses the three components that
    // DetermineContourTypes placed in slots 0 to 2.
    case ctFlowField:
    case ctQtTot:
    case ctQEPP:
    case ctVapourFluxTot:
    case ctHydraulicGradientTot: flow = TFlow::fVector; break;
    default: break;
  }
  // Captures by value, so the sampler stays valid after this method has returned.
  return [flow, normal](const TCrossSectionSoilElemPoint& APoint) {
    switch (flow) {
      case TFlow::fX: return APoint.Scalar() * normal.X;
      case TFlow::fY: return APoint.Scalar() * normal.Y;
      case TFlow::fZ: return APoint.Scalar() * normal.Z;
      case TFlow::fVector: return APoint.X() * normal.X + APoint.Y() * normal.Y + APoint.Z() * normal.Z;
      default: return 0.0;
    }
  };
}

// Converts each coordinate on its own. Without a model or its general information the point comes
// back unchanged, and ToStoragePoint does likewise, so the pair stays consistent.
TQvxPointRec TCrossSectionHelper::ToPresentationPoint(const TQvxPointRec& APoint) const {
  const TDataModel* model = FVisualization.DataModel();
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  if (!info) return APoint;
  return {info->GetPresentationDistance(APoint.X), info->GetPresentationDistance(APoint.Y),
          info->GetPresentationDistance(APoint.Z)};
}

TQvxPointRec TCrossSectionHelper::ToStoragePoint(const TQvxPointRec& APoint) const {
  const TDataModel* model = FVisualization.DataModel();
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  if (!info) return APoint;
  return {info->GetStorageDistance(APoint.X), info->GetStorageDistance(APoint.Y), info->GetStorageDistance(APoint.Z)};
}

// --- minimum and maximum -----------------------------------------------------------------------------

void TCrossSectionHelper::CalcMinMax() {
  using enum TPlotType;
  // The range is taken from results, so they are prepared before any of the branches runs.
  FVisualization.PrepareResultData();
  // The plot type decides where the range comes from: the points of the cut, the stress points of
  // the cut elements, or the envelope slots. A type not listed leaves the range as it was.
  switch (FVisualization.DisplayManager()->PlotType()) {
    case ptNodeArrows:
    case ptContourLines:
    case ptColorContourLines:
    case ptShadings:
    case ptGradient:
    case ptGradientWithLines:
    case ptDeformationsPlane:
    case ptDistributionPlane:
    case ptDeformation:
    case ptDistribution:
    case ptDistributionOpen:
    case ptStressPointArrows:
    case ptDistributionColor: CalcMinMaxPointValues(); break;
    case ptPrincipalDirectionsNoColour:
    case ptGridPrincipalBoxes:
    case ptPrincipalDirections:
    case ptGridPrincipalBoxesNoColour: CalcMinMaxPrincipalValues(); break;
    case ptStressPointColoring: CalcMinMaxStressPointValues(); break;
    case ptDistributionEnvelope:
    case ptDistributionEnvelopeOpen: CalcMinMaxEnvelopeValues(); break;
    case ptNone:
    case ptPlasticPoints: {
      // Only the change is announced.
      TDisplayManager& display = *FVisualization.DisplayManager();
      // Passing the current minimum and maximum back keeps the range, while the point and element
      // numbers are reset to -1.
      display.SetMinMaxValues(display.MinDisplayedValue(), display.MaxDisplayedValue(), -1, -1, -1, -1,
                              TMeshPointType::mptNode, TMeshPointType::mptNode);
      break;
    }
    default: break;
  }
}

void TCrossSectionHelper::CalcMinMaxPointValues() {
  // Starts inverted, so the first finite value sets both ends. If nothing is shown, the inverted
  // range is what SetMinMaxValues receives.
  double lo = 1e100, hi = -1e100;
  R loAt, hiAt;
  bool found = false;
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *element->GetPoint(i);
      // The scalar is the fourth value, so a point with three or fewer has none to read.
      if (p.ValueCount() <= 3) continue;
      const double v = p.Scalar();
      // Hidden or undefined values are NaN and must not count as found.
      if (!std::isfinite(v)) continue;
      if (v < lo) {
        lo = v;
        loAt = p.Coord();
      }
      // Not an else branch: a first or only value, say 7, has to become both minimum and maximum.
      if (v > hi) {
        hi = v;
        hiAt = p.Coord();
      }
      found = true;
    }
  }
  TDisplayManager& display = *FVisualization.DisplayManager();
  display.SetMinMaxValues(lo, hi, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
  // Without a found value loAt and hiAt were never assigned, so no scanline may be filled from
  // them.
  if (found && display.LegendData().HasValidRange(false)) {
    TDataPoint minPoint(loAt.X, loAt.Y, loAt.Z, lo), maxPoint(hiAt.X, hiAt.Y, hiAt.Z, hi);
    FVisualization.FillScanline(minPoint, maxPoint, FCrossSectionData.Normal());
  }
}

// Takes the range from the stress points of the cut elements, not from the points of the cut, and
// remembers which point and element hold each extreme.
void TCrossSectionHelper::CalcMinMaxPrincipalValues() {
  double lo = 1e100, hi = -1e100;
  std::int32_t loPoint = -1, hiPoint = -1;
  // A valid element number to start from, kept when no value is found; the point numbers then stay
  // -1.
  std::int32_t loElement = TSoilElemGlobalID::CreateFromZeroBasedIndex(0).AsOneBasedIndex(), hiElement = loElement;
  TDisplayManager& display = *FVisualization.DisplayManager();
  TDataModel* model = FVisualization.DataModel();
  const TContourType type = DisplayedContourType();
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element) || !model) continue;
    TSoilElem* soil = element->SoilElem();
    for (std::int32_t k = 0; k < soil->NrStressPoints(); ++k) {
      TStressPoint* point = soil->GetStressPoint(k);
      if (!point) continue;
      // An empty result means the model has no vector for this point, which is then skipped.
      const std::optional<R> vector =
          model->GetSoilStressPointContourTypeVector(type, soil, point, display.StateParameterIndex(), 0.0);
      if (!vector) continue;
      // Only the components that are drawn may widen the range. A NaN component fails both
      // comparisons and changes nothing.
      for (const double c : ShownPrincipalValues(type, *vector)) {
        if (c > hi) {
          hi = c;
          hiPoint = point->ID();
          hiElement = soil->GlobalID().AsOneBasedIndex();
        }
        if (c < lo) {
          lo = c;
          loPoint = point->ID();
          loElement = soil->GlobalID().AsOneBasedIndex();
        }
      }
    }
  }
  display.SetMinMaxValues(lo, hi, loPoint, hiPoint, loElement, hiElement, TMeshPointType::mptNode,
                          TMeshPointType::mptNode);
}

// The extremes and their point numbers are carried from element to element through the same four
// variables, so they must be initialised outside the loops.
void TCrossSectionHelper::CalcMinMaxStressPointValues() {
  double lo = 1e100, hi = -1e100;
  std::int32_t loPoint = -1, hiPoint = -1;
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element)) continue;
    TSoilElem* soil = element->SoilElem();
    for (std::int32_t k = 0; k < soil->NrStressPoints(); ++k)
      if (TStressPoint* point = soil->GetStressPoint(k))
        FVisualization.DetermineMinMaxStressPointValues(point, lo, hi, loPoint, hiPoint);
  }
  FVisualization.DisplayManager()->SetMinMaxValues(lo, hi, loPoint, hiPoint, -1, -1, TMeshPointType::mptNode,
                                                   TMeshPointType::mptNode);
}

// Both envelope values of a point can move both ends: points with (-3, 8) and (-1, 12) give the
// range -3 to 12.
void TCrossSectionHelper::CalcMinMaxEnvelopeValues() {
  double lo = 1e100, hi = -1e100;
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *element->GetPoint(i);
      // The envelope occupies slots 4 and 5, so six values are required; a display with a single
      // scalar must not be read here.
      if (p.ValueCount() < 6) continue;
      for (const double v : {p.MinEnvelope(), p.MaxEnvelope()}) {
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  }
  FVisualization.DisplayManager()->SetMinMaxValues(lo, hi, -1, -1, -1, -1, TMeshPointType::mptNode,
                                                   TMeshPointType::mptNode);
}

// --- drawing ---------------------------------------------------------------------------------------------

void TCrossSectionHelper::FillDummyElementSide(TObjectList<T3DElemSide>& AList) const {
  // The list is refilled from scratch with one side per cut element, filtered and inactive ones
  // included. After release() the unique_ptr no longer deletes the side.
  AList.Clear();
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList())
    AList.Add(T3DElemSide::CreateDummySoilSide(element->SoilElem(), static_cast<TModelComponentType>(4)).release());
}

// Tests IsPresent and not IsShown, so a result filter on the displayed quantity does not remove
// the points.
void TCrossSectionHelper::DrawPlasticPoints() {
  const TColor colour = FVisualization.Project()->GetColorManager().GetColor(clStressPoint3D);
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsPresent(*element)) continue;
    TSoilElem* soil = element->SoilElem();
    for (std::int32_t k = 0; k < soil->NrStressPoints(); ++k)
      if (TStressPoint* point = soil->GetStressPoint(k)) FVisualization.DrawStressPoint(soil, point, colour);
  }
  for (const TCrossSectionStructure* cut : FCrossSectionData.CrossSectionStructureList()) {
    TStructure* structure = cut->Structure();
    if (!structure) continue;
    // Of the cut structures only interfaces and discontinuities contribute stress points; other
    // types are passed over.
    const TStructureType type = structure->StructureType();
    if (type != TStructureType::fsInterface && type != TStructureType::fsDiscontinuity2D &&
        type != TStructureType::fsDiscontinuity3D)
      continue;
    if (!structure->Enabled() || !FVisualization.CanShowStructure(structure)) continue;
    // These points belong to a structure, so no soil element is passed along.
    for (std::int32_t k = 0; k < structure->StressPoints().Count(); ++k)
      FVisualization.DrawStressPoint(nullptr, structure->StressPoints().Items(k), colour);
  }
}

// Draws the full edges of each cut element, not just the outline where the section meets it. An
// edge shared by two cut elements is drawn once for each.
void TCrossSectionHelper::DrawSoilBoundaries() {
  if (!FVisualization.DisplayManager()->FlagManager().IsGeometryFlagSet(
          cross_section_flags::kCrossSectionSoilBoundries))
    return;
  TPlotData* plot = FVisualization.PlotData();
  if (!plot) return;
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsPresent(*element)) continue;
    TSoilElem* soil = element->SoilElem();
    const TShapeData* shape = soil->GetShapeData();
    if (!shape) continue;
    for (int e = 0; e < shape->GetNrEdges(); ++e) {
      const TEdge edge = shape->GetEdges(e);
      // The deformation helper supplies the node positions, so the edges follow the same positions
      // as the rest of the plot rather than raw node coordinates.
      plot->AddLine(FDeformationHelper.GetSoilNodePosition(soil, soil->Node(edge.NodeIndex1), false),
                    FDeformationHelper.GetSoilNodePosition(soil, soil->Node(edge.NodeIndex2), false), 0,
                    TPenStyle::psSolid, 0, TPlotRecLayer::layerStructures);
    }
  }
}

// Draws at the visible points of the cut polygon, with the element supplying the direction data.
void TCrossSectionHelper::DrawCrossSectionDirections() {
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i)
      FVisualization.DrawStressPointDirectionAt(element->GetPoint(i)->Coord(), element->SoilElem());
  }
}

// Colours the stress points of the cut elements by their value in the legend.
void TCrossSectionHelper::DrawSoilStressPointColoring() {
  TPlotData* plot = FVisualization.PlotData();
  TDataModel* model = FVisualization.DataModel();
  if (!plot || !model) return;
  TDisplayManager& display = *FVisualization.DisplayManager();
  const TColor fallback = FVisualization.Project()->GetColorManager().GetColor(clStressPoint3D);
  const TContourType type = DisplayedContourType();
  const bool numbers = display.FlagManager().IsGeometryFlagSet(geometry_flags::kStressPointNumbers);
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsPresent(*element)) continue;
    TSoilElem* soil = element->SoilElem();
    // The filter works per element, so one test serves its points. Points of a filtered element
    // are still drawn, but in the fallback colour instead of a legend colour.
    const bool filtered = FVisualization.ResultFilter().IsResultFiltered(type, *soil);
    for (std::int32_t k = 0; k < soil->NrStressPoints(); ++k) {
      TStressPoint* point = soil->GetStressPoint(k);
      // Stress points that the view's filter switched off are not coloured.
      if (!point || !IsStressPointFilteredIn(FVisualization.VisibilityManager(), point)) continue;
      const double value =
          model->GetSoilStressPointContourTypeData(type, soil, point, display.StateParameterIndex(), 0.0, nullptr);
      const TColor colour = filtered ? fallback : display.LegendData().GetValueColor(value, fallback);
      plot->AddStressPoint(FVisualization.GetStressPointPosition(soil, *point), point, 0.8, colour, true, numbers);
    }
  }
}

// The arrow marks where the force acts and on which side. Its length follows the displayed range,
// not the size of the force.
void TCrossSectionHelper::DrawEquivalentForcesArrow(const TEquivalentForcesRec& AEquivalentForces, bool ABothSides) {
  const TContourType type = DisplayedContourType();
  if (!AEquivalentForces.Present || IsFlowContourType(type)) return;
  TPlotData* plot = FVisualization.PlotData();
  if (!plot) return;
  const TDisplayManager& display = *FVisualization.DisplayManager();
  // Takes the value of larger magnitude and keeps its sign: a range of -100 to 40 gives -100. On
  // equal magnitudes the minimum is taken.
  const double shown = std::fabs(display.MaxDisplayedValue()) > std::fabs(display.MinDisplayedValue())
                           ? display.MaxDisplayedValue()
                           : display.MinDisplayedValue();
  const double length = display.ScaleUsingStorageMeshDistance(shown);
  // Twice the scaled length along the normal; the arrow spans ArmPos + v to ArmPos, and the
  // optional second one mirrors it on the other side of the cut.
  const R v = (2.0 * length) * FCrossSectionData.Normal();
  const TColor colour = IsGroundwaterContourType(type) ? TColor(0x800000) : TColor(0x800080);
  plot->AddArrow(AEquivalentForces.ArmPos + v, AEquivalentForces.ArmPos, colour, 2.0, TPlotRecLayer::layerStructures);
  if (ABothSides)
    plot->AddArrow(AEquivalentForces.ArmPos - v, AEquivalentForces.ArmPos, colour, 2.0, TPlotRecLayer::layerStructures);
}

// --- picks and values --------------------------------------------------------------------------------

namespace cross_section_helper {
// Both ends of the range count, so 3 and 12 are accepted. The element must also be set, because
// the callers dereference it without a further test.
bool IsSoilHit(const THitData& AHitData) {
  return AHitData.ComponentType >= 3 && AHitData.ComponentType <= 12 && AHitData.SoilElem;
}
}  // namespace cross_section_helper

// Fills in the local coordinates that GetHitDataContourTypeValues reads, so it has to run on a hit
// first. A hit that is not on soil is left untouched.
void TCrossSectionHelper::ProcessHitData(THitData& AHitData) const {
  if (!IsSoilHit(AHitData)) return;
  // A point of the cut as drawn, which a side bulging inwards leaves outside the element.
  AHitData.SoilElem->GetCutPointFactors(AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta, false);
  AHitData.Normal = FCrossSectionData.Normal();
}

// Evaluates afresh at the picked position instead of reading the stored points, so the quantity
// and step need not be those displayed. A hit that is not on soil gives NaN.
double TCrossSectionHelper::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                                        const THitData& AHitData) const {
  if (!IsSoilHit(AHitData)) return NAN;
  // Made anew for each call, since an evaluator keeps the node values it has fetched.
  const std::unique_ptr<TCrossSectionEvaluator> evaluator =
      FCrossSectionData.CreateCrossSectionEvaluator(AHitData.SoilElem, true);
  const TShapeArray shape = AHitData.SoilElem->GetShapeArray(AHitData.Xi, AHitData.Eta, AHitData.Zeta);
  return evaluator->CalculateCrossSectionPointValue(AContourType, shape, AStateParameterIndex);
}

// Appends to AValues without clearing it, so the caller decides whether values accumulate. The
// points accepted are those CalcMinMaxPointValues uses, which keeps the list within the range
// found there.
void TCrossSectionHelper::GetValues(std::vector<double>& AValues) const {
  const TReportInformation& item = FVisualization.DisplayManager()->DisplayType();
  if (!item.IsImage() || !item.HasScalar() || item.HasPlasticPoints()) return;
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!IsShown(*element)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *element->GetPoint(i);
      if (p.ValueCount() > 3 && std::isfinite(p.Scalar())) AValues.push_back(p.Scalar());
    }
  }
}

}  // namespace qvx
