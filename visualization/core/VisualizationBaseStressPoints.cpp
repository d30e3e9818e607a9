// Soil results at the integration points: stress-point and plastic-point
// symbols, principal-direction crosses, the range over stress points and the
// interpolation of node values inside an element.
#include "visualization/core/VisualizationBase.h"

#include <cmath>
#include <limits>
#include <optional>

#include "model/QvxShapeFunctions.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ReportInformation.h"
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
constexpr double kArrowHeadWidth = 0.025;
constexpr double kArrowHeadPlace = 0.95;

struct TPlasticKind {
  int Color;
  TSymbol Symbol;
  int Flag;
};

// Kinds 1..6 accurate, 11..16 their inaccurate variants, 17..19 failure directions.
bool PlasticKindOf(int AKind, TPlasticKind& AResult) {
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
constexpr int kElasticPointFlag = geometry_flags::kElasticPoint;

}  // namespace

void TVisualizationBase::DrawStressPoint(TSoilElem* ASoilElem, TStressPoint* AStressPoint, TColor AStressPointColour) {
  const TQvxPointRec P = GetSoilStressPointPosition(ASoilElem, *AStressPoint);
  if (FDisplayManager->DisplayType().HasPlasticPoints()) {
    DrawPlasticPoint(AStressPoint, P, AStressPointColour, TPlotRecLayer::layerGeo);
    return;
  }
  bool visible = true;
  if (FVisibilityManager) {
    TEntity* entity = FVisibilityManager->Registry().GetInternalEntity(AStressPoint);
    visible = !entity || FVisibilityManager->Visibilities().GetTriState(entity) != TTriState::sFalse;
  }
  if (visible)
    FPlotData->AddStressPoint(P, AStressPoint, kStressPointSize, AStressPointColour, true,
                              FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kStressPointNumbers));
}

void TVisualizationBase::DrawPlasticPoint(TStressPoint* AStressPoint, const TQvxPointRec& APosition, TColor AColor,
                                          TPlotRecLayer ALayer) {
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  bool hidden = false;
  const double value = FDataModel->GetSoilStressPointContourTypeData(displayed, nullptr, AStressPoint, 0, 0, &hidden);
  if (hidden || !std::isfinite(value)) return;
  const int kind = static_cast<int>(std::trunc(value));
  const TFlagManager& flags = FDisplayManager->FlagManager();
  TPlasticKind plastic{};
  const bool known = PlasticKindOf(kind, plastic);
  if (displayed == ctPlasticPoint) {
    if (!flags.IsGeometryFlagSet(known ? plastic.Flag : kElasticPointFlag)) return;
  } else if (kind == 0) {
    return;
  }
  const bool numbers = flags.IsGeometryFlagSet(sdf::kStressPointNumbers);
  if (kind == 0) {
    FPlotData->AddStressPoint(APosition, AStressPoint, kPlasticPointSize, AColor, true, numbers);
  } else if (known) {
    FPlotData->AddSymbol(APosition, plastic.Symbol, TPlotRecReference(AStressPoint), kPlasticPointSize,
                         FProject->GetColorManager().GetColor(plastic.Color), true, numbers, ALayer, nullptr, false);
  }
}

void TVisualizationBase::DrawSoilNode(const TNode& ANode, TSoilElem* ASoilElem, const TQvxPointRec& ANormal) {
  if (!IsNodeVisible(ANode)) return;
  FPlotData->AddNode(GetSoilNodePosition(ASoilElem, ANode, FDisplayManager->IsConnectivityPlot()), ANode, kNodeSize,
                     FProject->GetColorManager().GetColor(clNodes), true,
                     FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kNodeNumbers), ANormal);
}

void TVisualizationBase::DetermineMinMaxStressPointValues(TStressPoint* AStressPoint, double& AMinValue,
                                                          double& AMaxValue, std::int32_t& AMinStressPoint,
                                                          std::int32_t& AMaxStressPoint) {
  bool hidden = false;
  const double v = FDataModel->GetSoilStressPointContourTypeData(FDisplayManager->DisplayType().GetLeadingContourType(),
                                                                 nullptr, AStressPoint, 0, 0, &hidden);
  if (hidden || !std::isfinite(v)) return;
  if (v > AMaxValue) {
    AMaxValue = v;
    AMaxStressPoint = AStressPoint->ID();
  }
  if (v < AMinValue) {
    AMinValue = v;
    AMinStressPoint = AStressPoint->ID();
  }
}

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
  const double h = FDisplayManager->ScaleUsingStorageMeshDistance(AValue * 0.5);
  const TQvxPointRec E1 = APosition + h * ADirection;
  const TQvxPointRec E2 = APosition - h * ADirection;
  const double L = std::fabs(2 * h);
  const double T =
      FDisplayManager->ScaleUsingStorageMeshDistance(FDisplayManager->MaxDisplayedValue() * kPrincipalThreshold);
  if (!(T < L && L < FDataModel->MeshDiag())) return;
  FPrincipalDirectionsLines->AddLine(E1, E2, color, nullptr);
  if (FDataModel->Is3D() || !(h > 0) || !(T < kArrowHeadMinimum * L)) return;
  TQvxPointRec Q{ADirection.Y, -ADirection.X, 0};
  const double q = Q.Length();
  if (q > 0) Q = (kArrowHeadWidth * L / q) * Q;
  const TQvxPointRec M1 = kArrowHeadPlace * E1 + (1 - kArrowHeadPlace) * E2;
  const TQvxPointRec M2 = (1 - kArrowHeadPlace) * E1 + kArrowHeadPlace * E2;
  FPrincipalDirectionsLines->AddLine(E1, M1 + Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E1, M1 - Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E2, M2 + Q, color, nullptr);
  FPrincipalDirectionsLines->AddLine(E2, M2 - Q, color, nullptr);
}

double TVisualizationBase::InterpolateSoilNodeValue(const TQvxPointRec& APoint, TSoilElem* ASoilElem) {
  const auto nodes = ASoilElem->Nodes();
  if (nodes.Count() == 0) return 0;
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APoint, xi, eta, zeta, false, false)) return MissingSoilValue;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  double sum = 0;
  for (std::int32_t i = 0; i < nodes.Count() && i < MaxShapeNodes; ++i) {
    bool hidden = false;
    const double v =
        FDataModel->GetSoilNodeContourTypeData(displayed, ASoilElem, nodes[i], nullptr, 0, 0, false, &hidden);
    if (hidden || !std::isfinite(v)) return MissingSoilValue;
    sum += shape[static_cast<std::size_t>(i)] * v;
  }
  return sum;
}

void TVisualizationBase::DrawStressPointPrincipalDirections(TSoilElem* ASoilElem, TStressPoint* AStressPoint) {
  if (FVisibilityManager) {
    TEntity* entity = FVisibilityManager->Registry().GetInternalEntity(AStressPoint);
    if (entity && !FVisibilityManager->FilterStates().GetState(entity)) return;
  }
  const TQvxPointRec P = GetSoilStressPointPosition(ASoilElem, *AStressPoint);
  const TContourType displayed = FDisplayManager->DisplayType().GetLeadingContourType();
  const std::optional<TQvxPointRec> values =
      FDataModel->GetSoilStressPointContourTypeVector(displayed, ASoilElem, AStressPoint, 0, 0);
  if (!values) return;
  const TTensor directions = FDataModel->GetSoilStressPointContourTypeTensor(displayed, ASoilElem, AStressPoint, 0, 0);
  DrawPrincipalDirection(P, directions.T1, values->X);
  DrawPrincipalDirection(P, directions.T2, values->Y);
  DrawPrincipalDirection(P, directions.T3, values->Z);
}

}  // namespace qvx
