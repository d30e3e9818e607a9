// The result-grid plots of the 2D model view: the result sampled at the points
// of the display manager's regular grid that lie in the soil, drawn as
// displacement and flow arrows, direction glyphs of vectors, strains, stresses
// and pore pressures, principal-direction crosses, coloured boxes and
// size-graded glyphs of scalar results.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/Box.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneGrid.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {
namespace visualization_model_2d_grid {

// A step up to this length is unset.
constexpr double kUnsetStepLength = 1e-10;
// The default step is the largest extent of the model over this.
constexpr double kDefaultStepDivisor = 100.0;
// Boxes reach this part of the step each way from their point.
constexpr double kBoxHalfSizePart = 0.3;
// Vectors up to this part of the largest displayed value get no arrow or glyph.
constexpr double kMinVectorPart = 0.01;
constexpr double kArrowLineWidth = 2.0;
// The side axes of an elongated glyph are this part of its length.
constexpr double kGlyphWidthPart = 0.2;
// An axis closer than this to the z axis is crossed with the y axis instead.
constexpr double kAxisDistance = 0.01;
constexpr TColor kWhite = 0xFFFFFF;

// The contour types read at each node for the x, y and z of a flow vector
// (none where the axis gives 0); empty for a contour type that is no flow.
using TFlowComponents = std::array<std::optional<TContourType>, 3>;
std::optional<TFlowComponents> FlowComponentsOf(TContourType AType) {
  using enum TContourType;
  struct TFamily {
    TContourType Total;
    std::array<TContourType, 3> Axes;
  };
  static constexpr std::array<TFamily, 4> kFamilies = {{
      {ctFlowField, {ctQx, ctQy, ctQz}},
      {ctQEPP, {ctQEPPx, ctQEPPy, ctQEPPz}},
      {ctVapourFluxTot, {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ}},
      {ctHydraulicGradientTot, {ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz}},
  }};
  for (const TFamily& family : kFamilies) {
    if (AType == family.Total) return TFlowComponents{family.Axes[0], family.Axes[1], family.Axes[2]};
    // A component alone: that type in its own axis only.
    for (std::size_t a = 0; a < 3; ++a)
      if (AType == family.Axes[a]) {
        TFlowComponents components;
        components[a] = AType;
        return components;
      }
  }
  return std::nullopt;
}

TQvxPointRec Normalized(const TQvxPointRec& AVector) {
  const double length = AVector.Length();
  return length > 0 ? (1 / length) * AVector : AVector;
}

}  // namespace visualization_model_2d_grid

namespace vm2g = visualization_model_2d_grid;

void TVisualizationModel2D::EnsureResultGridStep() {
  TDisplayManager& display = *DisplayManager();
  if (display.ResultGridStep().Length() > vm2g::kUnsetStepLength) return;
  const TBox& bounds = DataModel()->GeometryBounds();
  // A model without nodes has no extent to take a step from; the step stays unset.
  if (bounds.IsEmpty()) return;
  const double extent =
      std::max({bounds.MaxX() - bounds.MinX(), bounds.MaxY() - bounds.MinY(), bounds.MaxZ() - bounds.MinZ()});
  const double step = extent / vm2g::kDefaultStepDivisor;
  display.SetResultGridStep({step, step, step});
}

bool TVisualizationModel2D::GridNodeVectorAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem, TQvxPointRec& AVector) {
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APoint, xi, eta, zeta, false, false)) return false;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  AVector = {0, 0, 0};
  for (std::int32_t i = 0; i < ASoilElem->NodeCount() && i < MaxShapeNodes; ++i) {
    bool hidden = false;
    const TQvxPointRec v =
        model.GetSoilNodeContourTypeVector(leading, ASoilElem, ASoilElem->Node(i), nullptr, 0, 0, false, &hidden);
    // Nodes without a vector add nothing.
    if (!hidden) AVector = AVector + shape[static_cast<std::size_t>(i)] * v;
  }
  return true;
}

bool TVisualizationModel2D::GridFlowVectorAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem, TQvxPointRec& AVector) {
  const std::optional<vm2g::TFlowComponents> components = vm2g::FlowComponentsOf(LeadingContourType());
  if (!components) return false;
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APoint, xi, eta, zeta, false, false)) return false;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  TDataModel& model = *DataModel();
  std::array<double, 3> sum = {0, 0, 0};
  for (std::int32_t i = 0; i < ASoilElem->NodeCount() && i < MaxShapeNodes; ++i)
    for (std::size_t a = 0; a < 3; ++a) {
      if (!(*components)[a]) continue;
      bool hidden = false;
      const double value = model.GetSoilNodeContourTypeData(*(*components)[a], ASoilElem, ASoilElem->Node(i), nullptr,
                                                            0, 0, true, &hidden);
      // A component without a value counts as 0 at that node.
      if (!hidden) sum[a] += shape[static_cast<std::size_t>(i)] * value;
    }
  AVector = DisplayManager()->ScaleUsingStorageMeshDistance(TQvxPointRec{sum[0], sum[1], sum[2]});
  return true;
}

void TVisualizationModel2D::AddVectorGlyph(const TQvxPointRec& APoint, const TQvxPointRec& AVector, double ASize,
                                           TColor AColor) {
  const TQvxPointRec axis1 = vm2g::Normalized(AVector);
  const TQvxPointRec up{0, 0, 1};
  const TQvxPointRec across = TQvxPointRec::Distance(axis1, up) > vm2g::kAxisDistance ? up : TQvxPointRec{0, 1, 0};
  const TQvxPointRec axis2 = vm2g::Normalized(TQvxPointRec::Cross(axis1, across));
  const TQvxPointRec axis3 = vm2g::Normalized(TQvxPointRec::Cross(axis1, axis2));
  PlotData()->AddDirGlyph(APoint, AColor, axis1, axis2, axis3, ASize, vm2g::kGlyphWidthPart * ASize,
                          vm2g::kGlyphWidthPart * ASize, TDirGlyphType::dgtSuperQuadric, TPlotRecLayer::layerMain);
}

void TVisualizationModel2D::DrawGridTensorGlyph(const TQvxPointRec& APoint, TSoilElem* ASoilElem) {
  const TDisplayManager& display = *DisplayManager();
  const TPrincipalContour contour = PrincipalContourOf(LeadingContourType());
  if (contour.Group == TPrincipalGroup::pgNone) return;
  TStrainRec strain;
  TStressRec stress;
  double pressure = 0;
  if (!InterpolateTensorsAt(APoint, ASoilElem, strain, stress, pressure)) return;
  std::array<TQvxPointRec, 3> axes;
  std::array<double, 3> values;
  GetPrincipalValues(contour, strain, stress, pressure, axes, values);
  for (TQvxPointRec& axis : axes) axis = vm2g::Normalized(axis);
  // One principal member: its line, as at stress points.
  if (contour.Member > 0) {
    const auto m = static_cast<std::size_t>(contour.Member - 1);
    DrawPrincipalDirection(APoint, axes[m], values[m]);
    return;
  }
  for (const double value : values)
    if (!std::isfinite(value)) return;
  // All three members: one glyph of their three sizes and colours; a pore
  // pressure: one glyph as large as it along the global axes.
  const TLegendData& legend = display.LegendData();
  const TColor noColor = legend.MakeLegendColor(0, 0);
  PlotData()->AddDirGlyph(
      APoint, legend.GetValueColor(values[0], noColor), legend.GetValueColor(values[1], noColor),
      legend.GetValueColor(values[2], noColor), axes[0], axes[1], axes[2],
      display.ScaleUsingStorageMeshDistance(values[0]), display.ScaleUsingStorageMeshDistance(values[1]),
      display.ScaleUsingStorageMeshDistance(values[2]), TDirGlyphType::dgtSuperQuadric, TPlotRecLayer::layerMain);
}

void TVisualizationModel2D::DrawGridPlot() {
  using enum TPlotType;
  EnsureResultGridStep();
  TDataModel& model = *DataModel();
  TDisplayManager& display = *DisplayManager();
  const TPlotType plotType = display.PlotType();
  const TLegendData& legend = display.LegendData();
  // The scalar plots need a legend to colour by; without one the grid is not walked.
  if ((plotType == ptGridGradientBoxes || plotType == ptGridGradientGlyphs) && !legend.HasValidRange(false)) return;
  const TBox& bounds = model.GeometryBounds();
  if (bounds.IsEmpty()) return;
  const TQvxPointRec offset = display.ResultGridOffSet();
  const TQvxPointRec step = display.ResultGridStep();
  const std::int32_t firstX = scene_grid::GridIndex(bounds.MinX(), offset.X, step.X);
  const std::int32_t lastX = scene_grid::GridIndex(bounds.MaxX(), offset.X, step.X);
  const std::int32_t firstY = scene_grid::GridIndex(bounds.MinY(), offset.Y, step.Y);
  const std::int32_t lastY = scene_grid::GridIndex(bounds.MaxY(), offset.Y, step.Y);

  const TColorManager& colors = Project()->GetColorManager();
  const TColor displacementColor = colors.GetColor(clDisplacementDirections);
  const TColor waterColor = colors.GetColor(clDirectionsWater);
  const TContourType leading = LeadingContourType();
  const bool flow = vm2g::FlowComponentsOf(leading).has_value();
  const bool displacement = scene_grid::IsDisplacementGlyphType(leading);
  const double shortest = vm2g::kMinVectorPart * display.MaxDisplayedValue();
  // The flow vector is compared after scaling.
  const double shortestScaled = display.ScaleUsingStorageMeshDistance(shortest);
  const double hx = vm2g::kBoxHalfSizePart * step.X, hy = vm2g::kBoxHalfSizePart * step.Y;

  for (std::int64_t ix = firstX; ix <= lastX; ++ix)
    for (std::int64_t iy = firstY; iy <= lastY; ++iy) {
      const TQvxPointRec p{offset.X + static_cast<double>(ix) * step.X, offset.Y + static_cast<double>(iy) * step.Y, 0};
      // Inactive and hidden elements are sampled too.
      TSoilElem* element = nullptr;
      if (!model.FindSoilElementAt(p, element, {}, false) || !element) continue;
      switch (plotType) {
        case ptGridArrows: {
          TQvxPointRec v;
          if (flow) {
            if (GridFlowVectorAt(p, element, v) && v.Length() > shortestScaled)
              PlotData()->AddArrow(p, p + v, waterColor, vm2g::kArrowLineWidth, TPlotRecLayer::layerMain);
          } else if (GridNodeVectorAt(p, element, v) && v.Length() > shortest) {
            PlotData()->AddArrow(p, p + display.ScaleUsingStorageMeshDistance(v), displacementColor,
                                 vm2g::kArrowLineWidth, TPlotRecLayer::layerMain);
          }
          break;
        }
        case ptGridPrincipalBoxes:
        case ptGridPrincipalBoxesNoColour: DrawStressPointDirectionAt(p, element); break;
        case ptGridDirGlyphs: {
          TQvxPointRec v;
          if (displacement) {
            if (GridNodeVectorAt(p, element, v) && v.Length() > shortest)
              AddVectorGlyph(p, v, display.ScaleUsingStorageMeshDistance(v.Length()), displacementColor);
          } else if (flow) {
            if (GridFlowVectorAt(p, element, v) && v.Length() > shortestScaled)
              AddVectorGlyph(p, v, v.Length(), waterColor);
          } else {
            DrawGridTensorGlyph(p, element);
          }
          break;
        }
        case ptGridGradientBoxes: {
          const double value = InterpolateSoilNodeValue(p, element);
          if (IsMissingSoilValue(value) || !legend.InRange(value)) break;
          PlotData()->AddQuad(p + TQvxPointRec{-hx, -hy, 0}, p + TQvxPointRec{-hx, hy, 0}, p + TQvxPointRec{hx, hy, 0},
                              p + TQvxPointRec{hx, -hy, 0}, legend.GetValueColor(value, vm2g::kWhite),
                              TPlotRecLayer::layerMain, nullptr, display.SoilTransparent(), true);
          break;
        }
        case ptGridGradientGlyphs: {
          const double value = InterpolateSoilNodeValue(p, element);
          if (IsMissingSoilValue(value) || !legend.InRange(value)) break;
          const double size = display.ScaleUsingStorageMeshDistance(legend.Up() ? value - display.MinDisplayedValue()
                                                                                : display.MaxDisplayedValue() - value);
          PlotData()->AddPosGlyph(p, size, legend.GetValueColor(value, vm2g::kWhite), TPosGlyphType::pgtSuperQuadric,
                                  TPlotRecLayer::layerMain);
          break;
        }
        default: return;
      }
    }
}

}  // namespace qvx
