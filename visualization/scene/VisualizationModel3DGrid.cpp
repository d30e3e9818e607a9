// The result-grid plots of the 3D model view: the result field sampled on a
// regular grid of points inside the soil, drawn as coloured boxes, value
// glyphs, displacement arrows or direction glyphs.
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/Box.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_model_3d_grid {

// A step shorter than this is unset.
constexpr double kUnsetStepLength = 1e-10;
// The default step is the largest extent of the model over this.
constexpr double kDefaultStepDivisor = 30.0;
// Boxes reach this part of the step each way from their point.
constexpr double kBoxHalfSizePart = 0.25;
// Arrows and glyphs shorter than this part of the largest displayed value (after scaling) are left out.
constexpr double kMinArrowPart = 0.01;
constexpr double kArrowLineWidth = 2.0;
// The side glyph axes of a displacement glyph are this part of its length.
constexpr double kGlyphWidthPart = 0.2;
// An axis closer than this to the z axis is crossed with the y axis instead.
constexpr double kAxisDistance = 0.01;
constexpr TColor kWhite = 0xFFFFFF;

bool InTypeRange(TContourType AType, TContourType AFirst, TContourType ALast) {
  using TOrdinal = std::underlying_type_t<TContourType>;
  return static_cast<TOrdinal>(AType) >= static_cast<TOrdinal>(AFirst) &&
         static_cast<TOrdinal>(AType) <= static_cast<TOrdinal>(ALast);
}

// The contour types whose direction glyph is the displacement glyph.
bool IsDisplacementLike(TContourType AType) {
  using enum TContourType;
  return InTypeRange(AType, ctUx, ctAtot) || InTypeRange(AType, ctAgx, ctAgtot) || InTypeRange(AType, ctSPUx, ctSPUtot);
}

// The grid index of a coordinate, truncated toward zero; ERangeError when it does not fit 32 bits.
std::int32_t GridIndex(double ACoordinate, double AOffset, double AStep) {
  const double index = std::trunc((ACoordinate - AOffset) / AStep);
  if (!(index >= std::numeric_limits<std::int32_t>::min() && index <= std::numeric_limits<std::int32_t>::max()))
    RaiseRangeError();
  return static_cast<std::int32_t>(index);
}

}  // namespace visualization_model_3d_grid

namespace vm3g = visualization_model_3d_grid;

void TVisualizationModel3D::InitResultGridStep() {
  TDisplayManager& display = *DisplayManager();
  if (display.ResultGridStep().Length() > vm3g::kUnsetStepLength) return;
  const TBox& bounds = DataModel()->GeometryBounds();
  // A model without nodes has no extent to take a step from; the step stays unset.
  if (bounds.IsEmpty()) return;
  const double extent =
      std::max(bounds.MaxX() - bounds.MinX(), std::max(bounds.MaxY() - bounds.MinY(), bounds.MaxZ() - bounds.MinZ()));
  const double step = extent / vm3g::kDefaultStepDivisor;
  display.SetResultGridStep({step, step, step});
}

void TVisualizationModel3D::ForEachGridPoint(const TGridPointProc& AProc) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TBox& bounds = model.GeometryBounds();
  // An empty model has nothing to sample.
  if (bounds.IsEmpty()) return;
  const TQvxPointRec offset = display.ResultGridOffSet();
  const TQvxPointRec step = display.ResultGridStep();
  const std::array<double, 3> minimum{bounds.MinX(), bounds.MinY(), bounds.MinZ()};
  const std::array<double, 3> maximum{bounds.MaxX(), bounds.MaxY(), bounds.MaxZ()};
  const std::array<double, 3> offsets{offset.X, offset.Y, offset.Z};
  const std::array<double, 3> steps{step.X, step.Y, step.Z};
  std::array<std::int32_t, 3> first{}, last{};
  for (std::size_t a = 0; a < 3; ++a) {
    first[a] = vm3g::GridIndex(minimum[a], offsets[a], steps[a]);
    last[a] = vm3g::GridIndex(maximum[a], offsets[a], steps[a]);
  }
  auto at = [&](std::size_t A, std::int32_t AIndex) { return offsets[A] + static_cast<double>(AIndex) * steps[A]; };
  for (std::int64_t i = first[0]; i <= last[0]; ++i)
    for (std::int64_t j = first[1]; j <= last[1]; ++j)
      for (std::int64_t k = first[2]; k <= last[2]; ++k) {
        const TQvxPointRec point{at(0, static_cast<std::int32_t>(i)), at(1, static_cast<std::int32_t>(j)),
                                 at(2, static_cast<std::int32_t>(k))};
        TSoilElem* element = nullptr;
        if (!model.FindSoilElementAt(point, element, {}, false) || !element) continue;
        if (!element->IsActive() || !IsVisible(element)) continue;
        AProc(point, element);
      }
}

void TVisualizationModel3D::AddGridBox(const TQvxPointRec& ACenter, const TQvxPointRec& AHalfSize, TColor AColor) {
  // A corner by the signs of its offsets from the centre.
  auto c = [&](int AX, int AY, int AZ) {
    return TQvxPointRec{ACenter.X + AX * AHalfSize.X, ACenter.Y + AY * AHalfSize.Y, ACenter.Z + AZ * AHalfSize.Z};
  };
  TPlotRecTris& tris = *FBoxPlotRecTris;
  tris.AddQuad(c(-1, -1, -1), c(-1, 1, -1), c(-1, 1, 1), c(-1, -1, 1), AColor, nullptr);
  tris.AddQuad(c(1, -1, -1), c(1, -1, 1), c(1, 1, 1), c(1, 1, -1), AColor, nullptr);
  tris.AddQuad(c(-1, -1, -1), c(-1, -1, 1), c(1, -1, 1), c(1, -1, -1), AColor, nullptr);
  tris.AddQuad(c(-1, 1, -1), c(1, 1, -1), c(1, 1, 1), c(-1, 1, 1), AColor, nullptr);
  tris.AddQuad(c(-1, -1, -1), c(1, -1, -1), c(1, 1, -1), c(-1, 1, -1), AColor, nullptr);
  tris.AddQuad(c(-1, -1, 1), c(-1, 1, 1), c(1, 1, 1), c(1, -1, 1), AColor, nullptr);
}

bool TVisualizationModel3D::GridDisplacementAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem,
                                               TQvxPointRec& ADisplacement) {
  double xi = 0, eta = 0, zeta = 0;
  if (!ASoilElem->GetPointFactors(APoint, xi, eta, zeta, false, false)) return false;
  const TShapeArray shape = ASoilElem->GetShapeArray(xi, eta, zeta);
  ADisplacement = {0, 0, 0};
  // Without a displacement on show the two positions agree and the sum stays zero.
  if (!DisplayManager()->IsDisplacement()) return true;
  for (std::int32_t i = 0; i < ASoilElem->NodeCount() && static_cast<std::size_t>(i) < shape.size(); ++i) {
    const TNode node = ASoilElem->Node(i);
    if (!node) continue;
    const TQvxPointRec moved = GetDisplacedNodePosition(node, false, nullptr) -
                               DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
    ADisplacement = ADisplacement + shape[static_cast<std::size_t>(i)] * moved;
  }
  return true;
}

void TVisualizationModel3D::DrawGridDisplacementGlyph(const TQvxPointRec& APoint, const TQvxPointRec& ADisplacement) {
  const TDisplayManager& display = *DisplayManager();
  const double length = ADisplacement.Length();
  if (!(length > display.ScaleUsingStorageMeshDistance(display.MaxDisplayedValue() * vm3g::kMinArrowPart))) return;
  const TQvxPointRec axis1 = ADisplacement.Normalized();
  const TQvxPointRec up{0, 0, 1}, down{0, 0, -1};
  // A glyph along the z axis, up or down (a settlement), is crossed with the y axis: with z its side axes would vanish.
  const bool alongZ = TQvxPointRec::Distance(axis1, up) <= vm3g::kAxisDistance ||
                      TQvxPointRec::Distance(axis1, down) <= vm3g::kAxisDistance;
  const TQvxPointRec axis2 = alongZ ? TQvxPointRec::Cross(axis1, {0, 1, 0}) : TQvxPointRec::Cross(axis1, up);
  const TQvxPointRec axis3 = TQvxPointRec::Cross(axis1, axis2);
  PlotData()->AddDirGlyph(APoint, Project()->GetColorManager().GetColor(clDisplacementDirections), axis1, axis2, axis3,
                          length, vm3g::kGlyphWidthPart * length, vm3g::kGlyphWidthPart * length,
                          TDirGlyphType::dgtSuperQuadric, TPlotRecLayer::layerMain);
}

void TVisualizationModel3D::DrawGridFieldGlyph(const TQvxPointRec& APoint, TSoilElem* ASoilElem) {
  const TDisplayManager& display = *DisplayManager();
  const TPrincipalContour contour = PrincipalContourOf(LeadingContourType());
  if (contour.Group == TPrincipalGroup::pgNone) return;
  TStrainRec strain;
  TStressRec stress;
  double s = 0;
  if (!InterpolateTensorsAt(APoint, ASoilElem, strain, stress, s)) return;
  std::array<TQvxPointRec, 3> axes;
  std::array<double, 3> p;
  GetPrincipalValues(contour, strain, stress, s, axes, p);
  // One principal member: its line, as at stress points.
  if (contour.Member > 0) {
    const auto m = static_cast<std::size_t>(contour.Member - 1);
    DrawPrincipalDirection(APoint, axes[m], p[m]);
    return;
  }
  for (const double value : p)
    if (!std::isfinite(value)) return;
  const TLegendData& legend = display.LegendData();
  const TColor noColor = legend.MakeLegendColor(0, 0);
  // A pore pressure: one glyph as large as the value along the global axes;
  // all three principal members: one glyph of their three sizes and colours.
  PlotData()->AddDirGlyph(APoint, legend.GetValueColor(p[0], noColor), legend.GetValueColor(p[1], noColor),
                          legend.GetValueColor(p[2], noColor), axes[0], axes[1], axes[2],
                          display.ScaleUsingStorageMeshDistance(p[0]), display.ScaleUsingStorageMeshDistance(p[1]),
                          display.ScaleUsingStorageMeshDistance(p[2]), TDirGlyphType::dgtSuperQuadric,
                          TPlotRecLayer::layerMain);
}

void TVisualizationModel3D::DrawGridPlot() {
  InitResultGridStep();
  TDisplayManager& display = *DisplayManager();
  const TPlotType plotType = display.PlotType();
  const TLegendData& legend = display.LegendData();
  const TQvxPointRec step = display.ResultGridStep();
  const TQvxPointRec halfSize = vm3g::kBoxHalfSizePart * step;
  const double shortest = display.ScaleUsingStorageMeshDistance(display.MaxDisplayedValue() * vm3g::kMinArrowPart);
  const TColor arrowColor = Project()->GetColorManager().GetColor(clDisplacementDirections);
  const bool displacementGlyphs = vm3g::IsDisplacementLike(LeadingContourType());
  if (plotType == TPlotType::ptGridArrows) {
    // The points one by one (the model's point search fills its cells as it
    // is first asked), their displacements in blocks, the arrows in grid order.
    struct TGridArrow {
      TQvxPointRec Point;
      TSoilElem* SoilElem;
      TQvxPointRec Displacement;
      bool Drawn;
    };
    std::vector<TGridArrow> arrows;
    ForEachGridPoint([&](const TQvxPointRec& APoint, TSoilElem* AElement) {
      arrows.push_back({APoint, AElement, {}, false});
    });
    scene_loops::ForBlocksInOrder<int>(
        static_cast<std::int32_t>(arrows.size()),
        [&](std::int32_t AFrom, std::int32_t ATo, int&) {
          for (std::int32_t i = AFrom; i < ATo; ++i) {
            TGridArrow& arrow = arrows[static_cast<std::size_t>(i)];
            arrow.Drawn = GridDisplacementAt(arrow.Point, arrow.SoilElem, arrow.Displacement) &&
                          arrow.Displacement.Length() > shortest;
          }
        },
        [](int) {});
    for (const TGridArrow& arrow : arrows)
      if (arrow.Drawn)
        PlotData()->AddArrow(arrow.Point, arrow.Point + arrow.Displacement, arrowColor, vm3g::kArrowLineWidth,
                             TPlotRecLayer::layerMain);
    return;
  }
  ForEachGridPoint([&](const TQvxPointRec& APoint, TSoilElem* AElement) {
    switch (plotType) {
      case TPlotType::ptGridGradientBoxes: {
        const double v = InterpolateSoilNodeValue(APoint, AElement);
        if (!IsMissingSoilValue(v) && legend.InRange(v))
          AddGridBox(APoint, halfSize, legend.GetValueColor(v, vm3g::kWhite));
        break;
      }
      case TPlotType::ptGridGradientGlyphs: {
        const double v = InterpolateSoilNodeValue(APoint, AElement);
        if (IsMissingSoilValue(v) || !legend.InRange(v)) break;
        const double size = display.ScaleUsingStorageMeshDistance(legend.Up() ? v - display.MinDisplayedValue()
                                                                              : display.MaxDisplayedValue() - v);
        PlotData()->AddPosGlyph(APoint, size, legend.GetValueColor(v, vm3g::kWhite), TPosGlyphType::pgtSuperQuadric,
                                TPlotRecLayer::layerMain);
        break;
      }
      case TPlotType::ptGridPrincipalBoxes:
      case TPlotType::ptGridPrincipalBoxesNoColour: DrawStressPointDirectionAt(APoint, AElement); break;
      case TPlotType::ptGridDirGlyphs: {
        if (!displacementGlyphs) {
          DrawGridFieldGlyph(APoint, AElement);
          break;
        }
        TQvxPointRec d;
        if (GridDisplacementAt(APoint, AElement, d)) DrawGridDisplacementGlyph(APoint, d);
        break;
      }
      default: break;
    }
  });
}

}  // namespace qvx
