// The volume plots of the 3D model view: iso-surfaces through the tetrahedra
// (one per legend interval, or the single one at the iso value), shrink plots
// with contours on every side of every element, and the soil fill.
//
// The iso passes cut each 10-node element into its eight linear
// sub-tetrahedra. They run as the task controller's loops over blocks of
// elements, each block with its own contourer and triangle list, and the
// lists are filed block after block in element order, so the record equals
// that of a sequential pass. Each element's ten node positions and values are
// read once for its eight sub-tetrahedra.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/ShapeData.h"
#include "runtime/CheckedMath.h"
#include "model/ShapeDataTetra.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/ContourTetra.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_model_3d_volume {

// The iso areas move values this part of the displayed range onto a level.
constexpr double kSnappingPart = 1e-7;
// Shrunk elements are drawn at this size around their centres.
constexpr double kShrinkFactor = 0.5;
constexpr std::int32_t kTetra10NodeCount = 10;
constexpr std::int32_t kSubTetraCount = GetLastTetra10SubTetra() - GetFirstTetra10SubTetra() + 1;

// The node positions and values of one 10-node element, read once.
struct TTetra10Corners {
  std::array<TQvxPointRec, kTetra10NodeCount> Position;
  std::array<double, kTetra10NodeCount> Value;
  std::array<bool, kTetra10NodeCount> Known;
};

// The side's last face carries the material text: face 3 of four, face 7 of eight.
bool IsTextFace(std::int32_t AFace, std::int32_t AFaceCount) {
  return (AFaceCount == 4 && AFace == 3) || (AFaceCount == 8 && AFace == 7);
}

TQvxPointRec Shrunk(const TQvxPointRec& ACenter, const TQvxPointRec& APoint) {
  return ACenter + kShrinkFactor * (APoint - ACenter);
}

}  // namespace visualization_model_3d_volume

namespace vm3v = visualization_model_3d_volume;

void TVisualizationModel3D::DrawIsoSurfaces(double ASnappingTolerance, std::span<const double> ALevels,
                                            const std::function<bool(TSoilElem*)>& AInclude,
                                            void (TContourTetra::*AGenerate)(T3DElemSide*, TPlotData*)) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const std::int32_t state = display.StateParameterIndex();
  const TSoilElemList& elements = model.SoilElementList();
  TColorManager* colors = &Project()->GetColorManager();
  // Snapping moves a value at most this far (from level to level when they lie closer than the tolerance).
  const double reach = ASnappingTolerance * static_cast<double>(ALevels.size() + 1);
  // Whether a level lies within the values (or within the snapping's reach of them): only then can it cut.
  auto crossed = [&](double AMin, double AMax) {
    for (const double level : ALevels)
      if (level >= AMin - reach && level <= AMax + reach) return true;
    return false;
  };
  std::vector<TContourTetraTriangles> blocks;
  scene_loops::ForBlocksInOrder<TContourTetraTriangles>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, TContourTetraTriangles& ABlock) {
        TContourTetra tetra(DisplayManager(), colors, ASnappingTolerance);
        tetra.SetLayer(TPlotRecLayer::layerMain);
        tetra.SetTransparent(display.ContourTransparent());
        tetra.SetTriangleList(&ABlock);
        vm3v::TTetra10Corners corners;
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.ItemAt(i);
          // Only 10-node tetrahedra have the eight sub-tetrahedra.
          if (!element || element->NodeCount() != vm3v::kTetra10NodeCount || !AInclude(element)) continue;
          double low = std::numeric_limits<double>::infinity(), high = -low;
          for (std::int32_t k = 0; k < vm3v::kTetra10NodeCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            const TNode node = element->NodeAt(k);
            corners.Known[slot] = false;
            if (!node) continue;
            bool hidden = false;
            const double value =
                model.GetSoilNodeContourTypeData(leading, element, node, nullptr, state, 0, true, &hidden);
            if (hidden || !std::isfinite(value)) continue;
            corners.Value[slot] = value;
            corners.Known[slot] = true;
            low = std::min(low, value);
            high = std::max(high, value);
          }
          // Most elements lie between two levels: they file nothing, and their positions are not needed.
          if (!crossed(low, high)) continue;
          for (std::int32_t k = 0; k < vm3v::kTetra10NodeCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            if (corners.Known[slot])
              corners.Position[slot] = DeformationHelper().GetNodePosition(element->NodeAt(k), false, nullptr, nullptr);
          }
          for (std::int32_t sub = 0; sub < vm3v::kSubTetraCount; ++sub) {
            bool complete = true;
            for (int c = 0; c < 4; ++c) {
              const auto k = static_cast<std::size_t>(GetTetra10SubTetraNode(sub, c));
              if (!corners.Known[k]) {
                complete = false;
                break;
              }
              tetra.DataPoint(c).SetPoint(corners.Position[k], corners.Value[k]);
            }
            // A sub-tetrahedron with a corner without value is left out; its siblings are cut.
            if (complete) (tetra.*AGenerate)(nullptr, PlotData());
          }
        }
      },
      [&](TContourTetraTriangles& ABlock) { blocks.push_back(std::move(ABlock)); });
  // The record grows once, to what the blocks hold, so that it keeps no spare room.
  std::size_t total = 0;
  for (const TContourTetraTriangles& block : blocks) total += block.size();
  if (total == 0) return;
  const std::int64_t capacity = static_cast<std::int64_t>(FIsoPlotRecTris->Count()) + static_cast<std::int64_t>(total);
  if (capacity > std::numeric_limits<std::int32_t>::max()) RaiseIntOverflow();
  FIsoPlotRecTris->SetCapacity(static_cast<std::int32_t>(capacity));
  for (TContourTetraTriangles& block : blocks) {
    for (const TContourTetraTriangle& t : block) FIsoPlotRecTris->AddTri(t.P1, t.P2, t.P3, t.Color, nullptr);
    TContourTetraTriangles().swap(block);
  }
}

void TVisualizationModel3D::DrawIsoAreas() {
  const TDisplayManager& display = *DisplayManager();
  const double tolerance = (display.MaxDisplayedValue() - display.MinDisplayedValue()) * vm3v::kSnappingPart;
  const TContourType leading = LeadingContourType();
  const TLegendData& legend = display.LegendData();
  std::vector<double> levels;
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, legend.NumberIntervals())),
                                           legend.ContourIntervalArray().size());
  for (std::size_t i = 0; i < count; ++i) levels.push_back(legend.ContourIntervalArray()[i].Low);
  DrawIsoSurfaces(
      tolerance, levels,
      [&](TSoilElem* AElement) {
        return IsVisible(AElement) && AElement->IsActive() && !AElement->IsMPM() &&
               !ResultFilter().IsResultFiltered(leading, *AElement);
      },
      &TContourTetra::GenerateContourFaces);
}

void TVisualizationModel3D::DrawSingleIsoArea() {
  if (DisplayManager()->LegendData().HasValidRange(false)) DrawSingleIsoSurface();
}

void TVisualizationModel3D::DrawSingleIsoSurface() {
  // The result filter is not consulted for the single surface.
  const double level = DisplayManager()->LegendData().IsoValue();
  DrawIsoSurfaces(
      0.0, std::span<const double>(&level, 1), [&](TSoilElem* AElement) { return IsShownElement(AElement); },
      &TContourTetra::GenerateIsoFace);
}

void TVisualizationModel3D::DrawShrink() {
  if (DisplayManager()->LegendData().HasValidRange(true)) DrawShrunkContours();
  else DrawShrunkElements();
}

double TVisualizationModel3D::GetShrinkNodeValue(const TNode& ANode, TSoilElem* ASoilElem) const {
  bool missing = false;
  const double value = ShrinkNodeValue(ANode, ASoilElem, missing);
  return missing ? 0.0 : value;
}

double TVisualizationModel3D::ShrinkNodeValue(const TNode& ANode, TSoilElem* ASoilElem, bool& AMissing) const {
  const TDisplayManager& display = *DisplayManager();
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  const TReportInformation* deformedMesh =
      catalogue ? catalogue->NamedItem(TNamedReportItem::nriDeformedMesh) : nullptr;
  const TContourType type =
      deformedMesh && display.DisplayType().FID == deformedMesh->FID ? TContourType::ctUtot : LeadingContourType();
  bool hidden = false;
  const double value = DataModel()->GetSoilNodeContourTypeData(
      type, ASoilElem, ANode, nullptr, display.StateParameterIndex(), 0, display.UseSmoothing(), &hidden);
  AMissing = hidden || !std::isfinite(value);
  return value;
}

void TVisualizationModel3D::DrawShrunkContours() {
  const TDisplayManager& display = *DisplayManager();
  const TPlotType plotType = display.PlotType();
  const TContourType leading = LeadingContourType();
  const TMaterialInfoText text = display.GetMaterialInfoText();
  TContourTriangle contourer(DisplayManager(), &Project()->GetColorManager());
  contourer.SetLayer(TPlotRecLayer::layerMain);
  contourer.SetDoubleSided(false);
  contourer.SetTransparent(display.ContourTransparent());
  contourer.SetPlotRecTris(FContourShadingPlotRecTris);
  contourer.SetPlotRecLinePieces(FIsoPlotRecLinePieces);
  const bool validRange = display.LegendData().HasValidRange(true);
  const TShrunkElements shrunk = FindShrunkElements(true);
  for (std::size_t e = 0; e < shrunk.Elements.size(); ++e) {
    TSoilElem* element = shrunk.Elements[e];
    const bool contoured = validRange && !ResultFilter().IsResultFiltered(leading, *element);
    const TColor material = MaterialColor(element);
    for (int s = 4; s <= 12; ++s) {
      const auto sideType = static_cast<TModelComponentType>(s);
      const TShapeData* shape = element->GetSideShapeData(sideType);
      if (!shape) continue;
      const int faces = shape->NrFaces();
      for (int f = 0; f < faces; ++f) {
        // A face with a corner without value is drawn plain: a value made up for it would colour it falsely.
        bool complete = true;
        for (int c = 0; c < 3; ++c) {
          const std::int32_t local = shape->GetFaceNode(f, c);
          const TNode node = element->NodeAt(local);
          TDataPoint& point = contourer.DataPoint(c);
          bool missing = false;
          const double value = ShrinkNodeValue(node, element, missing);
          complete = complete && !missing;
          point.SetPoint(shrunk.At(e, local), missing ? 0.0 : value);
          point.SetID(node.ID());
        }
        T3DElemSide* side = AddDummyElementSide(element, sideType);
        const TQvxPointRec p0 = contourer.DataPoint(0).Position(), p1 = contourer.DataPoint(1).Position(),
                           p2 = contourer.DataPoint(2).Position();
        bool plain = true;
        if (plotType == TPlotType::ptShrinkShading && contoured && complete) {
          contourer.GenerateContourFaces(side, PlotData(), material);
          plain = false;
        } else if (plotType == TPlotType::ptShrinkContourLines && contoured && complete) {
          contourer.GenerateContourLines(side, PlotData());
        } else if (plotType == TPlotType::ptShrinkColorContourLines && contoured && complete) {
          contourer.GenerateColorContourLines(side, PlotData());
        }
        if (plain) FSoilPlotRecTris->AddTri(p0, p1, p2, material, side);
        if (vm3v::IsTextFace(f, faces) && text != TMaterialInfoText::mitNone)
          PlotData()->AddTriAreaText(p2, p1, p0, TPlotRecLayer::layerMain, side, text, false);
      }
    }
  }
}

TVisualizationModel3D::TShrunkElements TVisualizationModel3D::FindShrunkElements(bool AContours) {
  struct TBlock {
    std::vector<TSoilElem*> Elements;
    std::vector<std::uint32_t> Counts;
    std::vector<TQvxPointRec> Positions;
  };
  const TSoilElemList& list = DataModel()->SoilElementList();
  const auto fill = [&](std::int32_t AFrom, std::int32_t ATo, TBlock& ABlock) {
    for (std::int32_t i = AFrom; i < ATo; ++i) {
      TSoilElem* element = list.begin()[i];  // i lies in the list
      if (!IsShownElement(element)) continue;
      const std::int32_t count = element->NodeCount();
      TQvxPointRec center{0, 0, 0};
      for (std::int32_t k = 0; k < count; ++k)
        center = center + GetSoilNodePosition(element, element->NodeAt(k), false);
      if (count > 0) center = (1.0 / count) * center;
      for (std::int32_t k = 0; k < count; ++k) {
        const TNode node = element->NodeAt(k);
        const TQvxPointRec corner = AContours ? DeformationHelper().GetNodePosition(node, false, nullptr, nullptr)
                                              : GetSoilNodePosition(element, node, false);
        ABlock.Positions.push_back(vm3v::Shrunk(center, corner));
      }
      ABlock.Elements.push_back(element);
      ABlock.Counts.push_back(static_cast<std::uint32_t>(std::max(count, 0)));
    }
  };
  TShrunkElements result;
  result.Starts.push_back(0);
  const auto merge = [&](TBlock& ABlock) {
    result.Elements.insert(result.Elements.end(), ABlock.Elements.begin(), ABlock.Elements.end());
    for (const std::uint32_t count : ABlock.Counts) result.Starts.push_back(result.Starts.back() + count);
    result.Positions.insert(result.Positions.end(), ABlock.Positions.begin(), ABlock.Positions.end());
  };
  if (DisplayManager()->DoExplode()) {
    TBlock all;
    fill(0, list.Count(), all);
    merge(all);
  } else {
    scene_loops::ForBlocksInOrder<TBlock>(list.Count(), fill, merge);
  }
  return result;
}

void TVisualizationModel3D::DrawSoilFill() { DrawShrunkElements(); }

void TVisualizationModel3D::DrawShrunkElements() {
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const TMaterialInfoText text = display.GetMaterialInfoText();
  const TLegendData& legend = ModelDisplayManager().LegendData();
  const bool byValue = display.PlotType() == TPlotType::ptSoilFill && legend.HasValidRange(true);
  const TShrunkElements shrunk = FindShrunkElements(false);
  for (std::size_t e = 0; e < shrunk.Elements.size(); ++e) {
    TSoilElem* element = shrunk.Elements[e];
    TColor color = 0;
    if (byValue) {
      bool hidden = false;
      const double value = DataModel()->GetSoilContourTypeData(leading, element, &hidden);
      // An element without its value is left out of a fill by value.
      if (hidden || !std::isfinite(value)) continue;
      color = legend.GetValueColor(value, element->MatColor());
    } else {
      color = MaterialColor(element);
    }
    for (int s = 4; s <= 12; ++s) {
      const auto sideType = static_cast<TModelComponentType>(s);
      const TShapeData* shape = element->GetSideShapeData(sideType);
      if (!shape) continue;
      T3DElemSide* side = AddDummyElementSide(element, sideType);
      const int faces = shape->NrFaces();
      for (int f = 0; f < faces; ++f) {
        const TQvxPointRec p0 = shrunk.At(e, shape->GetFaceNode(f, 0)), p1 = shrunk.At(e, shape->GetFaceNode(f, 1)),
                           p2 = shrunk.At(e, shape->GetFaceNode(f, 2));
        FQualityPlotRecTris->AddTri(p0, p1, p2, color, side);
        if (vm3v::IsTextFace(f, faces) && text != TMaterialInfoText::mitNone)
          PlotData()->AddTriAreaText(p0, p1, p2, TPlotRecLayer::layerMain, side, text, false);
      }
    }
  }
}

}  // namespace qvx
