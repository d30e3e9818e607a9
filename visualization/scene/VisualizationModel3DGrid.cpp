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

bool TVisualizationModel3D::FindGridWalk(TGridWalk& AWalk) const {
  const TDisplayManager& display = *DisplayManager();
  const TBox& bounds = DataModel()->GeometryBounds();
  // An empty model has nothing to sample.
  if (bounds.IsEmpty()) return false;
  const TQvxPointRec offset = display.ResultGridOffSet();
  const TQvxPointRec step = display.ResultGridStep();
  const std::array<double, 3> minimum{bounds.MinX(), bounds.MinY(), bounds.MinZ()};
  const std::array<double, 3> maximum{bounds.MaxX(), bounds.MaxY(), bounds.MaxZ()};
  AWalk.Offsets = {offset.X, offset.Y, offset.Z};
  AWalk.Steps = {step.X, step.Y, step.Z};
  for (std::size_t a = 0; a < 3; ++a) {
    AWalk.First[a] = vm3g::GridIndex(minimum[a], AWalk.Offsets[a], AWalk.Steps[a]);
    AWalk.Last[a] = vm3g::GridIndex(maximum[a], AWalk.Offsets[a], AWalk.Steps[a]);
  }
  return true;
}

TSoilElem* TVisualizationModel3D::GridPointElement(const TGridWalk& AWalk, std::int64_t AI, std::int64_t AJ,
                                                   std::int64_t AK, TQvxPointRec& APoint) const {
  auto at = [&](std::size_t A, std::int64_t AIndex) {
    return AWalk.Offsets[A] + static_cast<double>(static_cast<std::int32_t>(AIndex)) * AWalk.Steps[A];
  };
  APoint = {at(0, AI), at(1, AJ), at(2, AK)};
  TSoilElem* element = nullptr;
  if (!DataModel()->FindSoilElementAt(APoint, element, {}, false) || !element) return nullptr;
  if (!element->IsActive() || !IsVisible(element)) return nullptr;
  return element;
}

void TVisualizationModel3D::ForEachGridPoint(const TGridPointProc& AProc) {
  TGridWalk walk;
  if (!FindGridWalk(walk)) return;
  for (std::int64_t i = walk.First[0]; i <= walk.Last[0]; ++i)
    for (std::int64_t j = walk.First[1]; j <= walk.Last[1]; ++j)
      for (std::int64_t k = walk.First[2]; k <= walk.Last[2]; ++k) {
        TQvxPointRec point;
        if (TSoilElem* element = GridPointElement(walk, i, j, k, point)) AProc(point, element);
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
    const TNode node = ASoilElem->NodeAt(i);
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
    // The points and their displacements in blocks of (x, y) grid lines, the
    // arrows in grid order. The model's point search fills its cells at its
    // first search and only reads them after: one search inside the model's
    // box comes first, on this thread.
    struct TGridArrow {
      TQvxPointRec Point;
      TQvxPointRec Displacement;
      bool Drawn;
    };
    std::vector<TGridArrow> arrows;
    TGridWalk walk;
    if (!FindGridWalk(walk)) return;
    const std::int64_t lines =
        (std::int64_t{walk.Last[0]} - walk.First[0] + 1) * (std::int64_t{walk.Last[1]} - walk.First[1] + 1);
    const TBox& bounds = DataModel()->GeometryBounds();
    TSoilElem* found = nullptr;
    DataModel()->FindSoilElementAt(
        {(bounds.MinX() + bounds.MaxX()) / 2, (bounds.MinY() + bounds.MaxY()) / 2, (bounds.MinZ() + bounds.MaxZ()) / 2},
        found, {}, false);
    const std::int64_t perLine = std::int64_t{walk.Last[1]} - walk.First[1] + 1;
    auto visitLines = [&](std::int64_t AFrom, std::int64_t ATo, std::vector<TGridArrow>& ABlock) {
      for (std::int64_t line = AFrom; line < ATo; ++line) {
        const std::int64_t i = walk.First[0] + line / perLine;
        const std::int64_t j = walk.First[1] + line % perLine;
        for (std::int64_t k = walk.First[2]; k <= walk.Last[2]; ++k) {
          TGridArrow arrow{};
          TSoilElem* element = GridPointElement(walk, i, j, k, arrow.Point);
          if (!element) continue;
          arrow.Drawn =
              GridDisplacementAt(arrow.Point, element, arrow.Displacement) && arrow.Displacement.Length() > shortest;
          if (arrow.Drawn) ABlock.push_back(arrow);
        }
      }
    };
    auto merge = [&](std::vector<TGridArrow>& ABlock) { arrows.insert(arrows.end(), ABlock.begin(), ABlock.end()); };
    if (lines <= 0) return;
    if (lines > std::numeric_limits<std::int32_t>::max()) {
      // Far too many lines for blocks: one by one.
      std::vector<TGridArrow> all;
      visitLines(0, lines, all);
      merge(all);
    } else {
      scene_loops::ForBlocksInOrder<std::vector<TGridArrow>>(
          static_cast<std::int32_t>(lines),
          [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TGridArrow>& ABlock) {
            visitLines(AFrom, ATo, ABlock);
          },
          merge);
    }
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
