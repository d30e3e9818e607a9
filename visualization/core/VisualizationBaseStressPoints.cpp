// Soil results at the integration points: stress-point and plastic-point
// symbols, principal-direction crosses, the range over stress points and the
// interpolation of node values inside an element.
#include "visualization/core/VisualizationBase.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewVisibility.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

namespace sdf = structure_drawing_flags;
using enum TContourType;

constexpr double kStressPointSize = 0.8;
constexpr double kPlasticPointSize = 1.0;
constexpr double kNodeSize = 1.0;
// Principal lines shorter than this part of the largest displayed value's length are dropped.
constexpr double kPrincipalThreshold = 0.01;
// 2D arrow heads: shown when the threshold is below this part of the line; size and place along the line.
constexpr double kArrowHeadMinimum = 0.1;
// Both numbers are fractions of the whole line. For a line of length 10 along a unit direction in
// the plane, each barb starts at the tip and ends 0.5 back along the line and 0.25 to one side.
constexpr double kArrowHeadWidth = 0.025;
constexpr double kArrowHeadPlace = 0.95;

// Color is an index for the colour manager, not a colour value. Flag is the geometry flag that
// switches the kind on or off, and DrawPlasticPoint reads it when plastic points are the displayed
// result.
struct TPlasticKind {
  int Color;
  TSymbol Symbol;
  int Flag;
};

// Kinds 1..6 accurate, 11..16 their inaccurate variants, 17..19 failure directions.
bool PlasticKindOf(int AKind, TPlasticKind& AResult) {
  // An accurate kind and its inaccurate variant share colour and symbol and differ in the flag:
  // kind 1 uses flag 40 and kind 11 uses flag 76. Codes such as 0, 7 to 10 and 20 return false and
  // leave AResult untouched.
  switch (AKind) {
    case 1: AResult = {clMohrCoulomb, TSymbol::symPlasticPointRect, 40}; return true;
    case 2: AResult = {clTensionCutOff, TSymbol::symPlasticPointRect, 41}; return true;
    case 3: AResult = {clCap, TSymbol::symCap, 42}; return true;
    case 4: AResult = {clCapHardening, TSymbol::symCapHardening, 43}; return true;
    case 5: AResult = {clHardening, TSymbol::symHardening, 44}; return true;
    case 6: AResult = {clLiquefaction, TSymbol::symLiquefaction, 92}; return true;
    case 11: AResult = {clMohrCoulomb, TSymbol::symPlasticPointRect, 76}; return true;
    case 12: AResult = {clTensionCutOff, TSymbol::symPlasticPointRect, 77}; return true;
    case 13: AResult = {clCap, TSymbol::symCap, 78}; return true;
    case 14: AResult = {clCapHardening, TSymbol::symCapHardening, 79}; return true;
    case 15: AResult = {clHardening, TSymbol::symHardening, 80}; return true;
    case 16: AResult = {clLiquefaction, TSymbol::symLiquefaction, 93}; return true;
    case 17: AResult = {clFailurePointDirection1, TSymbol::symHardening, 88}; return true;
    case 18: AResult = {clFailurePointDirection2, TSymbol::symCap, 89}; return true;
    case 19: AResult = {clFailurePointDirectionBoth, TSymbol::symCapHardening, 90}; return true;
    default: return false;
  }
}
// DrawPlasticPoint falls back on this flag for every code that PlasticKindOf does not know, not
// just for 0.
constexpr int kElasticPointFlag = geometry_flags::kElasticPoint;

// The six components of each tensor group, in the order of the strain and stress records.
constexpr std::array<TContourType, 6> kTotalStrainComponents{ctEpsxx, ctEpsyy, ctEpszz, ctGamxy, ctGamyz, ctGamzx};
constexpr std::array<TContourType, 6> kIncrementalStrainComponents{ctdEpsxx, ctdEpsyy, ctdEpszz,
                                                                   ctdGamxy, ctdGamyz, ctdGamzx};
constexpr std::array<TContourType, 6> kPhaseStrainComponents{ctPEpsxx, ctPEpsyy, ctPEpszz,
                                                             ctPGamxy, ctPGamyz, ctPGamzx};
// Both stress groups read these components. The total stress differs by the pore pressure, which
// is summed separately as a scalar.
constexpr std::array<TContourType, 6> kEffectiveStressComponents{ctSigxxE, ctSigyyE, ctSigzzE,
                                                                 ctSigxy,  ctSigyz,  ctSigzx};

// A null result tells AccumulateGroup that the group is not a strain, so that it goes on to the
// stress and scalar cases.
const std::array<TContourType, 6>* StrainComponents(TPrincipalGroup AGroup) {
  switch (AGroup) {
    case TPrincipalGroup::pgTotalStrain: return &kTotalStrainComponents;
    case TPrincipalGroup::pgIncrementalStrain: return &kIncrementalStrainComponents;
    case TPrincipalGroup::pgPhaseStrain: return &kPhaseStrainComponents;
    default: return nullptr;
  }
}

// Adds AWeight times the group's components, as AValue reads them, to the
// records; false at the first component without a finite value.
template <class TValue>
bool AccumulateGroup(TPrincipalGroup AGroup, TContourType AScalarType, double AWeight, const TValue& AValue,
                     TStrainRec& AStrain, TStressRec& AStress, double& AScalar) {
  // The six components are collected here before any is added, so a missing component leaves the
  // records as they were before this call. Contributions from earlier points stay in them, so a
  // caller must discard the sums when it gets false.
  std::array<double, 6> v{};
  auto read = [&](const std::array<TContourType, 6>& ATypes) {
    for (std::size_t i = 0; i < ATypes.size(); ++i) {
      const std::optional<double> value = AValue(ATypes[i]);
      if (!value) return false;
      // The weight is applied while reading, so the additions below are plain sums. With weight
      // 0.25, a component of 80 contributes 20.
      v[i] = AWeight * *value;
    }
    return true;
  };
  if (const auto* strain = StrainComponents(AGroup)) {
    if (!read(*strain)) return false;
    AStrain.Exx += v[0];
    AStrain.Eyy += v[1];
    AStrain.Ezz += v[2];
    AStrain.Gxy += v[3];
    AStrain.Gyz += v[4];
    AStrain.Gzx += v[5];
    return true;
  }
  if (AGroup == TPrincipalGroup::pgEffectiveStress || AGroup == TPrincipalGroup::pgTotalStress) {
    if (!read(kEffectiveStressComponents)) return false;
    AStress.Sxx += v[0];
    AStress.Syy += v[1];
    AStress.Szz += v[2];
    AStress.Sxy += v[3];
    AStress.Syz += v[4];
    AStress.Szx += v[5];
    // The total stress adds the active pore pressure on the diagonal when drawn.
    if (AGroup == TPrincipalGroup::pgEffectiveStress) return true;
    // Redirecting the scalar type lets the total stress share the scalar code below. The stress
    // components are already added by then, so a missing pore pressure returns false with the
    // stress record changed.
    AScalarType = ctPActive;
  } else if (AGroup != TPrincipalGroup::pgScalar) {
    // A group that is neither strain, stress nor scalar has nothing to sum, and that counts as
    // success. DrawPrincipalTensors draws nothing for pgNone.
    return true;
  }
  const std::optional<double> s = AValue(AScalarType);
  if (!s) return false;
  AScalar += AWeight * *s;
  return true;
}

}  // namespace

// The second number is the member: 1 to 3 pick one principal value, and 0 stands for all three. It
// counts from 1, so code that indexes an array with it has to subtract 1.
TPrincipalContour PrincipalContourOf(TContourType AContourType) {
  using enum TPrincipalGroup;
  switch (AContourType) {
    case ctEps1: return {pgTotalStrain, 1};
    case ctEps2: return {pgTotalStrain, 2};
    case ctEps3: return {pgTotalStrain, 3};
    case ctTotPrincipalStrain: return {pgTotalStrain, 0};
    case ctdEps1: return {pgIncrementalStrain, 1};
    case ctdEps2: return {pgIncrementalStrain, 2};
    case ctdEps3: return {pgIncrementalStrain, 3};
    case ctIncPrincipalStrain: return {pgIncrementalStrain, 0};
    case ctPEps1: return {pgPhaseStrain, 1};
    case ctPEps2: return {pgPhaseStrain, 2};
    case ctPEps3: return {pgPhaseStrain, 3};
    case ctPhasePrincipalStrain: return {pgPhaseStrain, 0};
    case ctSigmaEffective1: return {pgEffectiveStress, 1};
    case ctSigmaEffective2: return {pgEffectiveStress, 2};
    case ctSigmaEffective3: return {pgEffectiveStress, 3};
    case ctPrincipalEffectiveStress: return {pgEffectiveStress, 0};
    case ctSigmaTotal1: return {pgTotalStress, 1};
    case ctSigmaTotal2: return {pgTotalStress, 2};
    case ctSigmaTotal3: return {pgTotalStress, 3};
    case ctPrincipalTotalStress: return {pgTotalStress, 0};
    // Pressures have no direction of their own. Their group makes GetPrincipalValues return the
    // same value along the three coordinate axes.
    case ctPExcess:
    case ctPActive:
    case ctPSteady:
    case ctPSteadyWithSuction:
    case ctPActivePhase:
    case ctPWater: return {pgScalar, 0};
    default: return {};
  }
}

TShownPrincipalValues ShownPrincipalValues(TContourType AContourType, const TQvxPointRec& AValues) {
  const std::array<double, 3> all{AValues.X, AValues.Y, AValues.Z};
  const std::int32_t member = PrincipalContourOf(AContourType).Member;
  TShownPrincipalValues shown;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The member test comes before the finite test, so a value that is not shown cannot end the
    // loop. With member 2, a non-finite X is skipped and Y is still taken.
    if (member != 0 && member != static_cast<std::int32_t>(i) + 1) continue;
    // A non-finite value ends the collection instead of being skipped. With member 0, the values
    // 5, NaN and 3 give a Count of 1, holding just the 5.
    if (!std::isfinite(all[i])) break;
    // Values are packed from the front, so for member 2 the value of Y ends up in Values[0].
    // Readers have to go by Count, not by the member number.
    shown.Values[shown.Count++] = all[i];
  }
  return shown;
}

// AStressPoint must not be null, as it is dereferenced to find the position.
void TVisualizationBase::DrawStressPoint(TSoilElem* ASoilElem, TStressPoint* AStressPoint, TColor AStressPointColour) {
  DrawStressPointAt(AStressPoint, GetSoilStressPointPosition(ASoilElem, *AStressPoint), AStressPointColour);
}

void TVisualizationBase::DrawStressPointAt(TStressPoint* AStressPoint, const TQvxPointRec& P,
                                           TColor AStressPointColour) {
  // A plastic point display replaces the ordinary symbol completely. This branch returns before
  // the visibility test below, and DrawPlasticPoint applies its own filter of hidden values and
  // kind flags.
  if (FDisplayManager->DisplayType().HasPlasticPoints()) {
    DrawPlasticPoint(AStressPoint, P, AStressPointColour, TPlotRecLayer::layerGeo);
    return;
  }
  if (IsStressPointVisible(FVisibilityManager, AStressPoint))
    FPlotData->AddStressPoint(P, AStressPoint, kStressPointSize, AStressPointColour, true,
                              FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kStressPointNumbers));
}

std::unique_ptr<TPlotRecSymbolStressPoint> TVisualizationBase::MakeStressPointSymbol(TStressPoint* AStressPoint,
                                                                                     const TQvxPointRec& APosition,
                                                                                     TColor AStressPointColour) const {
  // The same test and symbol settings as the ordinary branch of DrawStressPointAt, but the symbol
  // goes to the caller, who owns it, and is not added to the plot data. A hidden point gives null,
  // so the result has to be tested.
  if (!IsStressPointVisible(FVisibilityManager, AStressPoint)) return nullptr;
  return TPlotData::MakeStressPoint(APosition, AStressPoint, kStressPointSize, AStressPointColour, true,
                                    FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kStressPointNumbers));
}

// No visibility test is made here, in contrast to MakeStressPointSymbol. A caller that wants
// hidden nodes left out has to test them first, as DrawSoilNode does.
std::unique_ptr<TPlotRecSymbolNode> TVisualizationBase::MakeSoilNodeSymbol(const TNode& ANode,
                                                                           const TQvxPointRec& APosition,
                                                                           const TQvxPointRec& ANormal) const {
  return TPlotData::MakeNode(APosition, ANode, kNodeSize, FProject->GetColorManager().GetColor(clNodes), true,
                             FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kNodeNumbers), ANormal);
}

void TVisualizationBase::DrawPlasticPoint(TStressPoint* AStressPoint, const TQvxPointRec& APosition, TColor AColor,
                                          TPlotRecLayer ALayer) {
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  bool hidden = false;
  const double value = FDataModel->GetSoilStressPointContourTypeData(displayed, nullptr, AStressPoint, 0, 0, &hidden);
  // This test must precede the conversion below, since converting NaN or infinity to int is
  // undefined in C++.
  if (hidden || !std::isfinite(value)) return;
  // The result is a kind code carried in a double. The fraction is cut towards zero, so 3.0 and
  // 3.7 both give kind 3.
  const int kind = static_cast<int>(std::trunc(value));
  const TFlagManager& flags = FDisplayManager->FlagManager();
  TPlasticKind plastic{};
  const bool known = PlasticKindOf(kind, plastic);
  if (displayed == ctPlasticPoint) {
    // When plastic points are the displayed result, each known kind obeys its own flag, and all
    // other codes obey the elastic point flag.
    if (!flags.IsGeometryFlagSet(known ? plastic.Flag : kElasticPointFlag)) return;
  } else if (kind == 0) {
    // Under any other displayed result the flags are not consulted. Kind 0 is left out, and the
    // known kinds are drawn whatever their flags say.
    return;
  }
  const bool numbers = flags.IsGeometryFlagSet(sdf::kStressPointNumbers);
  // Kind 0 gets this far just for ctPlasticPoint and is drawn as a normal stress point in the
  // caller's colour. A non-zero code that is not known matches neither branch and draws nothing.
  if (kind == 0) {
    FPlotData->AddStressPoint(APosition, AStressPoint, kPlasticPointSize, AColor, true, numbers);
  } else if (known) {
    FPlotData->AddSymbol(APosition, plastic.Symbol, TPlotRecReference(AStressPoint), kPlasticPointSize,
                         FProject->GetColorManager().GetColor(plastic.Color), true, numbers, ALayer, nullptr, false);
  }
}

void TVisualizationBase::DrawSoilNode(const TNode& ANode, TSoilElem* ASoilElem, const TQvxPointRec& ANormal) {
  if (!IsNodeVisible(ANode)) return;
  DrawSoilNodeAt(ANode, GetSoilNodePosition(ASoilElem, ANode, FDisplayManager->IsConnectivityPlot()), ANormal);
}

// Draws at the given position without testing visibility, which leaves that to the caller.
// DrawSoilNode makes the test and works out the position first.
void TVisualizationBase::DrawSoilNodeAt(const TNode& ANode, const TQvxPointRec& APosition,
                                        const TQvxPointRec& ANormal) {
  FPlotData->AddNode(APosition, ANode, kNodeSize, FProject->GetColorManager().GetColor(clNodes), true,
                     FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kNodeNumbers), ANormal);
}

// The four reference arguments carry the running range from call to call, so the caller sets their
// start values and calls this once per stress point.
void TVisualizationBase::DetermineMinMaxStressPointValues(TStressPoint* AStressPoint, double& AMinValue,
                                                          double& AMaxValue, std::int32_t& AMinStressPoint,
                                                          std::int32_t& AMaxStressPoint) {
  bool hidden = false;
  const double v = FDataModel->GetSoilStressPointContourTypeData(FDisplayManager->DisplayType().GetLeadingContourType(),
                                                                 nullptr, AStressPoint, 0, 0, &hidden);
  // A hidden or non-finite value leaves the range and both stress point numbers unchanged.
  if (hidden || !std::isfinite(v)) return;
  if (v > AMaxValue) {
    AMaxValue = v;
    AMaxStressPoint = AStressPoint->ID();
  }
  // Not an else branch, because one value may set both ends. If the range starts at +infinity and
  // -infinity, a first value of 7 becomes minimum and maximum. The strict comparisons keep the
  // first stress point when values are equal.
  if (v < AMinValue) {
    AMinValue = v;
    AMinStressPoint = AStressPoint->ID();
  }
}

// Draws one arm of a principal cross, centred on APosition and as long as the scaled value. It can
// be called for every axis unchecked, since non-finite, very short and over-long arms are dropped
// here.
void TVisualizationBase::DrawPrincipalDirection(const TQvxPointRec& APosition, const TQvxPointRec& ADirection,
                                                double AValue) {
  if (!std::isfinite(AValue) || !FPrincipalDirectionsLines) return;
  const TPlotType plotType = FDisplayManager->PlotType();
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  const TColorManager& colors = FProject->GetColorManager();
  TColor color;
  if (plotType == TPlotType::ptPrincipalDirectionsNoColour ||
      plotType == TPlotType::ptCenterPrincipalDirectionsNoColour ||
      plotType == TPlotType::ptGridPrincipalBoxesNoColour) {
    color = displayed == ctTemperature            ? colors.GetColor(clContourIsolinesTemperatures)
            : IsGroundwaterContourType(displayed) ? colors.GetColor(clContourIsolinesWater)
                                                  : colors.GetColor(clContourIsolines);
  } else {
    const TLegendData& legend = FDisplayManager->LegendData();
    color = legend.GetValueColor(AValue, legend.MakeLegendColor(0, 0));
  }
  // The signed half length. If scaling returns -3, L is 6 and E1 and E2 change sides, which leaves
  // the line itself the same, but the sign still decides about the arrow heads.
  const double h = FDisplayManager->ScaleUsingStorageMeshDistance(AValue * 0.5);
  const TQvxPointRec E1 = APosition + h * ADirection;
  const TQvxPointRec E2 = APosition - h * ADirection;
  const double L = std::fabs(2 * h);
  // The threshold goes through the same scaling as the line, so both are lengths in the model.
  // With a largest displayed value of 200, T is the scaled length of 2.
  const double T =
      FDisplayManager->ScaleUsingStorageMeshDistance(FDisplayManager->MaxDisplayedValue() * kPrincipalThreshold);
  // Written as a negated condition so that a NaN in either length also drops the line. Lines as
  // long as the mesh diagonal or longer are dropped too.
  if (!(T < L && L < FDataModel->MeshDiag())) return;
  FPrincipalDirectionsLines->AddLine(E1, E2, color, nullptr);
  // Arrow heads need a 2D model, a positive length and a line more than ten times the threshold.
  // With T at 2, a line of 15 stays plain because 2 is not below 1.5, while a line of 25 gets
  // heads.
  if (FDataModel->Is3D() || !(h > 0) || !(T < kArrowHeadMinimum * L)) return;
  // The direction turned by a right angle within the xy plane: (1, 0) becomes (0, -1).
  TQvxPointRec Q{ADirection.Y, -ADirection.X, 0};
  const double q = Q.Length();
  // A direction along z has no part in the plane, so q is 0 and Q stays zero. The test avoids the
  // division by zero, and the barbs then lie on the line.
  if (q > 0) Q = (kArrowHeadWidth * L / q) * Q;
  // M1 and M2 lie 5% of the line inwards from their ends. The barbs run from the tips back to
  // these points, so both heads point outwards.
  const TQvxPointRec M1 = kArrowHeadPlace * E1 + (1 - kArrowHeadPlace) * E2;
  const TQvxPointRec M2 = (1 - kArrowHeadPlace) * E1 + kArrowHeadPlace * E2;
  FPrincipalDirectionsLines->AddLine(E1, M1 + Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E1, M1 - Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E2, M2 + Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E2, M2 - Q, color, nullptr);
}

// An element without nodes gives 0, whereas a point that cannot be located or a missing node value
// gives MissingSoilValue. Callers have to test for the latter before using the number.
double TVisualizationBase::InterpolateSoilNodeValue(const TQvxPointRec& APoint, TSoilElem* ASoilElem) {
  const auto nodes = ASoilElem->Nodes();
  if (nodes.Count() == 0) return 0;
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APoint, xi, eta, zeta, false, false)) return MissingSoilValue;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  double sum = 0;
  // The second limit keeps the index within the shape array. Nodes beyond MaxShapeNodes do not
  // contribute.
  for (std::int32_t i = 0; i < nodes.Count() && i < MaxShapeNodes; ++i) {
    bool hidden = false;
    const double v =
        FDataModel->GetSoilNodeContourTypeData(displayed, ASoilElem, nodes[i], nullptr, 0, 0, false, &hidden);
    // One hidden or non-finite node makes the whole result missing. Shape functions sum to 1 over
    // the element, so leaving out a single term would distort the value.
    if (hidden || !std::isfinite(v)) return MissingSoilValue;
    sum += shape[static_cast<std::size_t>(i)] * v;
  }
  return sum;
}

void TVisualizationBase::DrawStressPointPrincipalDirections(TSoilElem* ASoilElem, TStressPoint* AStressPoint) {
  if (!IsStressPointFilteredIn(FVisibilityManager, AStressPoint)) return;
  const TQvxPointRec P = GetSoilStressPointPosition(ASoilElem, *AStressPoint);
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  const std::optional<TQvxPointRec> values =
      FDataModel->GetSoilStressPointContourTypeVector(displayed, ASoilElem, AStressPoint, 0, 0);
  // Without values there is nothing to scale the arms by, so the tensor is not fetched at all.
  if (!values) return;
  const TTensor directions = FDataModel->GetSoilStressPointContourTypeTensor(displayed, ASoilElem, AStressPoint, 0, 0);
  // T1, T2 and T3 pair with X, Y and Z. All three are passed on regardless of the contour's
  // member, and DrawPrincipalDirection drops those that are not finite.
  DrawPrincipalDirection(P, directions.T1, values->X);
  DrawPrincipalDirection(P, directions.T2, values->Y);
  DrawPrincipalDirection(P, directions.T3, values->Z);
}

// Adds to the records without clearing them and gives every stress point the same weight. For a
// mean the caller clears first and passes 1 / n, as ElementAveragedTensors does.
bool TVisualizationBase::AccumulateStressPointTensors(TStrainRec& AStrain, TStressRec& AStress, double& AScalar,
                                                      TContourType AContourType, TSoilElem* ASoilElem, double AWeight) {
  const TPrincipalGroup group = PrincipalContourOf(AContourType).Group;
  for (std::int32_t k = 0; k < ASoilElem->NrStressPoints(); ++k) {
    TStressPoint* point = ASoilElem->GetStressPoint(k);
    // A missing point fails the whole sum, because the weights of the remaining points would no
    // longer add up to 1.
    if (!point) return false;
    const auto value = [&](TContourType AComponent) -> std::optional<double> {
      bool hidden = false;
      const double v = FDataModel->GetSoilStressPointContourTypeData(AComponent, ASoilElem, point, 0, 0, &hidden);
      // Hidden and non-finite values both become an empty optional, the one sign of a missing
      // value that AccumulateGroup looks for.
      if (hidden || !std::isfinite(v)) return std::nullopt;
      return v;
    };
    if (!AccumulateGroup(group, AContourType, AWeight, value, AStrain, AStress, AScalar)) return false;
  }
  return true;
}

// The counterpart of AccumulateStressPointTensors for nodes: each node is weighted by its own
// shape value, where that method uses one weight throughout.
bool TVisualizationBase::AccumulateNodeTensors(TStrainRec& AStrain, TStressRec& AStress, double& AScalar,
                                               TContourType AContourType, TSoilElem* ASoilElem,
                                               std::span<const double> AShapeValues) {
  const TPrincipalGroup group = PrincipalContourOf(AContourType).Group;
  // Node values follow the smoothing setting of the display here, whereas InterpolateSoilNodeValue
  // passes false and reads them unsmoothed.
  const bool smoothing = FDisplayManager->UseSmoothing();
  // Tested once before the loop, since indexing a span is not generally bounds-checked. The span
  // may be longer than the node count, and the surplus entries are then ignored.
  if (static_cast<std::size_t>(ASoilElem->NodeCount()) > AShapeValues.size()) RaiseRangeError();
  for (std::int32_t i = 0; i < ASoilElem->NodeCount(); ++i) {
    const TNode node = ASoilElem->Node(i);
    if (!node) return false;
    const auto value = [&](TContourType AComponent) -> std::optional<double> {
      bool hidden = false;
      const double v =
          FDataModel->GetSoilNodeContourTypeData(AComponent, ASoilElem, node, nullptr, 0, 0, smoothing, &hidden);
      if (hidden || !std::isfinite(v)) return std::nullopt;
      return v;
    };
    if (!AccumulateGroup(group, AContourType, AShapeValues[static_cast<std::size_t>(i)], value, AStrain, AStress,
                         AScalar))
      return false;
  }
  return true;
}

bool TVisualizationBase::InterpolateTensorsAt(const TQvxPointRec& APos, TSoilElem* ASoilElem, TStrainRec& AStrain,
                                              TStressRec& AStress, double& AScalar) {
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APos, xi, eta, zeta, false, false)) return false;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  // The accumulation adds to what it finds, so the records are cleared first. If the point could
  // not be located, the method has already returned and the caller's records are unchanged.
  AStrain.Clear();
  AStress.Clear();
  AScalar = 0;
  return AccumulateNodeTensors(AStrain, AStress, AScalar, FDisplayManager->DisplayType().GetLeadingContourType(),
                               ASoilElem, shape);
}

// Averages the tensor components, not the principal values. For four stress points the weight is
// 0.25, so Sxx values of 100, 120, 80 and 100 give 100.
bool TVisualizationBase::ElementAveragedTensors(TContourType AContourType, TSoilElem* ASoilElem, TStrainRec& AStrain,
                                                TStressRec& AStress, double& AScalar, TQvxPointRec& APosition) {
  // Clearing comes before the count test, so an element without stress points, or a null one,
  // returns false with all outputs at zero.
  AStrain.Clear();
  AStress.Clear();
  AScalar = 0;
  APosition = {0, 0, 0};
  const std::int32_t n = ASoilElem ? ASoilElem->NrStressPoints() : 0;
  // An element without stress points has no mean.
  if (n <= 0) return false;
  const double w = 1.0 / n;
  // The position is the mean of the stress point positions, with the same weight as the tensors. A
  // null point is skipped here, but the accumulation below returns false for it, so the incomplete
  // position is not used for drawing.
  for (std::int32_t k = 0; k < n; ++k)
    if (TStressPoint* point = ASoilElem->GetStressPoint(k))
      APosition = APosition + w * GetSoilStressPointPosition(ASoilElem, *point);
  return AccumulateStressPointTensors(AStrain, AStress, AScalar, AContourType, ASoilElem, w);
}

void TVisualizationBase::DrawElementPrincipalDirections(TSoilElem* ASoilElem) {
  TStrainRec strain;
  TStressRec stress;
  double scalar = 0;
  TQvxPointRec position;
  // The principal values and axes are derived later from the averaged tensor. Averaging the axes
  // themselves would not work, as opposite directions describe the same axis and would cancel out.
  if (ElementAveragedTensors(FDisplayManager->DisplayType().GetLeadingContourType(), ASoilElem, strain, stress, scalar,
                             position))
    DrawPrincipalTensors(strain, stress, scalar, position);
}

// Works like DrawElementPrincipalDirections, but with the tensor interpolated from the node values
// at APos. Nothing is drawn when the point cannot be located in the element or a node value is
// missing.
void TVisualizationBase::DrawStressPointDirectionAt(const TQvxPointRec& APos, TSoilElem* ASoilElem) {
  TStrainRec strain;
  TStressRec stress;
  double scalar = 0;
  if (InterpolateTensorsAt(APos, ASoilElem, strain, stress, scalar)) DrawPrincipalTensors(strain, stress, scalar, APos);
}

void TVisualizationBase::GetPrincipalValues(const TPrincipalContour& AContour, const TStrainRec& AStrain,
                                            const TStressRec& AStress, double AScalar,
                                            std::array<TQvxPointRec, 3>& AAxes, std::array<double, 3>& AValues) {
  // These defaults are the complete answer for a scalar: the coordinate axes with one value on
  // each. Strain and stress contours overwrite both arrays.
  AAxes = {TQvxPointRec{1, 0, 0}, TQvxPointRec{0, 1, 0}, TQvxPointRec{0, 0, 1}};
  AValues = {AScalar, AScalar, AScalar};
  if (AContour.IsStrain()) {
    AStrain.DeterminePrincipalDirections(AAxes[0], AAxes[1], AAxes[2]);
    AStrain.DeterminePrincipalStrains(AValues[0], AValues[1], AValues[2]);
  } else if (AContour.IsStress()) {
    AStress.DeterminePrincipalDirections(AAxes[0], AAxes[1], AAxes[2]);
    AStress.DeterminePrincipalStresses(AValues[0], AValues[1], AValues[2]);
    // A pressure acts equally in all directions, so it shifts the principal values and leaves the
    // axes alone. Effective values of -100, -60 and -40 with a pressure of -20 become -120, -80
    // and -60.
    if (AContour.Group == TPrincipalGroup::pgTotalStress)
      for (double& value : AValues) value += AScalar;
  }
}

void TVisualizationBase::DrawPrincipalTensors(const TStrainRec& AStrain, const TStressRec& AStress, double AScalar,
                                              const TQvxPointRec& APos) {
  const TPrincipalContour contour = PrincipalContourOf(FDisplayManager->DisplayType().GetLeadingContourType());
  // Needed because accumulation reports success for a group with nothing to sum. Without this
  // test, the default axes would be passed on with the scalar as their value.
  if (contour.Group == TPrincipalGroup::pgNone) return;
  std::array<TQvxPointRec, 3> d;
  std::array<double, 3> v;
  GetPrincipalValues(contour, AStrain, AStress, AScalar, d, v);
  // The loop counts from 1 to match the member numbers, and the arrays start at 0. Member 2 draws
  // d[1] with v[1], and member 0 draws all three arms.
  for (std::int32_t i = 1; i <= 3; ++i)
    if (contour.Member == 0 || contour.Member == i)
      DrawPrincipalDirection(APos, d[static_cast<std::size_t>(i - 1)], v[static_cast<std::size_t>(i - 1)]);
}

}  // namespace qvx
