#include "model/datamodel/PhreaticSurfaceTetra.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "model/ShapeDataTetra.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace phreatic_surface_tetra {

// Pressures below this magnitude, relative to the pressure range, count as zero.
constexpr double RelativeSnappingTolerance = 1e-7;
// Water loads whose pore pressure is this small carry no water level.
constexpr double DryWaterLoadPressure = 1e-5;
// A water-load face must face downwards at least this much (normal z below minus this).
constexpr double DownwardNormalLimit = 1e-5;
constexpr std::int32_t CornersPerSubTetrahedron = 4;
constexpr std::int32_t TetraNodeCount = 10;

// Whether the cluster's elements are contoured (given their activity): a
// material that is not non-porous. Asked once per loop, since looking up the
// kind of materials in use reads a toggle.
struct TQualification {
  const bool legacyMaterials = UseLegacyMaterials();

  bool operator()(const TSoilElem& AElement) const {
    if (AElement.IsFiltered()) return false;
    const TCluster* cluster = AElement.Cluster();
    if (!cluster) return false;
    const bool hasMaterial = legacyMaterials ? cluster->Material() != nullptr : cluster->MaterialX() != nullptr;
    if (!hasMaterial || cluster->MaterialProperties().IsMaterialNonporous) return false;
    return AElement.IsActive() ||
           cluster->PhreaticSurfaceType() == TPhreaticSurfaceDefinitionType::psUserDefinedPhreaticLevel;
  }
};

// The point on the corners' segment where the value reaches ALevel; the first
// corner itself when both values are equal.
TQvxPointRec LevelCrossing(const TDataPoint& P, const TDataPoint& Q, double ALevel) {
  if (P.Value() == Q.Value()) return P.Position();
  const double t = (ALevel - P.Value()) / (Q.Value() - P.Value());
  return (1.0 - t) * P.Position() + t * Q.Position();
}

}  // namespace phreatic_surface_tetra

namespace surface_tetra = phreatic_surface_tetra;

TPhreaticSurfaceTetra::TPhreaticSurfaceTetra(TDataModel* ADataModel) : TPhreaticSurface(ADataModel) {
  // One pass over worker threads reads every node pressure once: the range of
  // each qualifying element (kept for the contouring) and the range over all of
  // them. Minimum and maximum do not depend on how the elements are parted.
  const TSoilElemList& elements = ADataModel->SoilElementList();
  const TContourType contourType = GetPorePressureContourType();
  const surface_tetra::TQualification qualifies;
  FElementRanges.assign(static_cast<std::size_t>(elements.Count()), TElementRange{});
  double minimum = 1e100;
  double maximum = -1e100;
  std::mutex combine;
  if (elements.Count() > 0)
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Phreatic surface pre-scan",
        [&](int AFrom, int ATo) {
          double partMinimum = 1e100;
          double partMaximum = -1e100;
          for (int i = AFrom; i <= ATo; ++i) {
            TSoilElem* element = elements.Items(i);
            if (!element || !qualifies(*element)) continue;
            double elementMinimum = INFINITY;
            double elementMaximum = -INFINITY;
            bool complete = true;
            for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
              const double pressure = GetNodePressure(*element, k, contourType);
              // A missing pressure (NaN) passes none of the tests.
              complete = complete && !std::isnan(pressure);
              if (pressure < elementMinimum) elementMinimum = pressure;
              if (pressure > elementMaximum) elementMaximum = pressure;
            }
            partMinimum = std::min(partMinimum, elementMinimum);
            partMaximum = std::max(partMaximum, elementMaximum);
            // An element with a node without pressure cannot be contoured.
            if (complete) FElementRanges[static_cast<std::size_t>(i)] = {elementMinimum, elementMaximum};
          }
          const std::lock_guard lock(combine);
          minimum = std::min(minimum, partMinimum);
          maximum = std::max(maximum, partMaximum);
        },
        elements.Count(), 1, tppNormal);
  FSnappingTolerance = (maximum - minimum) * surface_tetra::RelativeSnappingTolerance;
}

void TPhreaticSurfaceTetra::InitializeSurface(const TBox&) {
  if (!GetHiddenSetting("VISTAR_HIDE_PHREATIC_LEVEL_PP")) contourZeroPressure();
  FElementRanges.clear();
  FElementRanges.shrink_to_fit();
  if (!GetHiddenSetting("VISTAR_HIDE_PHREATIC_LEVEL_WL")) addWaterLoadLevels();
}

bool TPhreaticSurfaceTetra::straddlesZero(std::size_t AIndex) const {
  // Snapping keeps the order of the pressures, so the snapped range is the
  // range snapped: its minimum is at most 0 exactly when the raw minimum is
  // below the tolerance, its maximum at least 0 when the raw maximum is above
  // minus the tolerance.
  if (AIndex >= FElementRanges.size()) return false;
  const TElementRange& range = FElementRanges[AIndex];
  return range.Minimum < FSnappingTolerance && range.Maximum > -FSnappingTolerance;
}

void TPhreaticSurfaceTetra::contourZeroPressure() {
  const TContourType contourType = GetPorePressureContourType();
  const TSoilElemList& elements = DataModel()->SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    if (!straddlesZero(static_cast<std::size_t>(i))) continue;
    TSoilElem& element = *elements.Items(i);
    // The element's nodes once, for its eight sub-tetrahedra.
    const std::int32_t nodeCount = std::min<std::int32_t>(element.NodeCount(), surface_tetra::TetraNodeCount);
    std::array<TDataPoint, surface_tetra::TetraNodeCount> nodes;
    for (std::int32_t k = 0; k < nodeCount; ++k) {
      const TNode node = element.Node(k);
      nodes[static_cast<std::size_t>(k)].SetPoint(GetNodePosition(node ? node.ID() : 0),
                                                  snapped(GetNodePressure(element, k, contourType)));
    }
    FSearchSoil = &element;
    for (std::int32_t sub = GetFirstTetra10SubTetra(); sub <= GetLastTetra10SubTetra(); ++sub) {
      for (std::int32_t c = 0; c < surface_tetra::CornersPerSubTetrahedron; ++c) {
        const std::int32_t local = GetTetra10SubTetraNode(sub, c);
        FDataPoint[static_cast<std::size_t>(c)] = nodes[static_cast<std::size_t>(local)];
      }
      contourSubTetrahedron();
    }
  }
  FSearchSoil = nullptr;
}

void TPhreaticSurfaceTetra::contourSubTetrahedron() {
  // Ascending by value; equal values keep their corner order.
  std::stable_sort(FDataPoint.begin(), FDataPoint.end(),
                   [](const TDataPoint& A, const TDataPoint& B) { return A.Value() < B.Value(); });
  const auto& [s0, s1, s2, s3] = FDataPoint;
  const auto e = [&](std::size_t i, std::size_t j) {
    return surface_tetra::LevelCrossing(FDataPoint[i], FDataPoint[j], 0.0);
  };
  if (s0.Value() >= 0.0 || s3.Value() < 0.0) return;
  if (s1.Value() >= 0.0) {
    // One corner below zero.
    AddTriangleOfNewPoints(e(0, 1), e(0, 2), e(0, 3));
  } else if (s2.Value() >= 0.0) {
    // Two corners below: the quadrilateral between them and the two above.
    AddTriangleOfNewPoints(e(0, 2), e(0, 3), e(1, 2));
    AddTriangleOfNewPoints(e(0, 3), e(1, 2), e(1, 3));
  } else {
    // Three corners below.
    AddTriangleOfNewPoints(e(0, 3), e(1, 3), e(2, 3));
  }
}

void TPhreaticSurfaceTetra::addWaterLoadLevels() {
  TDataModel& model = *DataModel();
  const TSoilElemList& elements = model.SoilElementList();
  const TSoilStructureLink& links = model.SoilStructureLink();
  constexpr std::array<TModelComponentType, 4> Faces{
      TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2, TModelComponentType::esSoil_TSide_3,
      TModelComponentType::esSoil_TSide_4};
  // The faces of the active elements that are exposed (no active element
  // across) and carry an enabled water load, one bit per face; found over
  // worker threads, each writing only its own elements' entries.
  std::vector<std::uint8_t> loadedFaces(static_cast<std::size_t>(elements.Count()), 0);
  if (elements.Count() > 0)
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Phreatic surface water loads",
        [&](int AFrom, int ATo) {
          for (int i = AFrom; i <= ATo; ++i) {
            const TSoilElem* element = elements.Items(i);
            if (!element || !element->IsActive()) continue;
            std::uint8_t faces = 0;
            for (std::size_t f = 0; f < Faces.size(); ++f) {
              const TSoilElem* across = element->GetAdjacentElement(Faces[f]);
              if (across && across->IsActive()) continue;
              const TStructure* load = links.GetLinkedWaterLoad(element, Faces[f]);
              if (load && load->Enabled()) faces = static_cast<std::uint8_t>(faces | (1u << f));
            }
            loadedFaces[static_cast<std::size_t>(i)] = faces;
          }
        },
        elements.Count(), 1, tppNormal);
  // The levels in element and face order.
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    const std::uint8_t faces = loadedFaces[static_cast<std::size_t>(i)];
    for (std::size_t f = 0; f < Faces.size(); ++f)
      if (faces & (1u << f)) addWaterLoadLevel(*links.GetLinkedWaterLoad(elements.Items(i), Faces[f]));
  }
}

void TPhreaticSurfaceTetra::addWaterLoadLevel(TStructure& AWaterLoad) {
  TResultData& results = *DataModel()->ResultData();
  const TShapeData* shape = AWaterLoad.ShapeData();
  if (!shape) return;
  const auto value = [&](TContourType AContourType, const TNode& ANode) {
    bool missing = false;
    const double v = results.GetStructureNodeContourTypeScalar(AContourType, &AWaterLoad, ANode, false, &missing);
    return missing ? NAN : v;
  };
  for (std::int32_t face = 0; face < shape->NrFaces(); ++face) {
    std::array<TNode, 3> nodes;
    for (std::int32_t k = 0; k < 3; ++k)
      nodes[static_cast<std::size_t>(k)] = AWaterLoad.Nodes()[shape->GetFaceNode(face, k)];
    if (std::any_of(nodes.begin(), nodes.end(), [](const TNode& n) { return !n; })) continue;
    bool wet = true;
    for (const TNode& node : nodes) {
      const double pressure = value(TContourType::ctPWater, node);
      wet = wet && !std::isnan(pressure) && std::fabs(pressure) > surface_tetra::DryWaterLoadPressure;
    }
    if (!wet) continue;
    std::array<double, 3> heads{};
    for (std::size_t k = 0; k < 3; ++k) heads[k] = value(TContourType::ctGWHead, nodes[k]);
    if (std::any_of(heads.begin(), heads.end(), [](double h) { return std::isnan(h); })) continue;
    std::array<TQvxPointRec, 3> positions;
    for (std::size_t k = 0; k < 3; ++k) positions[k] = GetNodePosition(nodes[k].ID());
    const TQvxPointRec normal = TQvxPointRec::TriNormal(positions[0], positions[1], positions[2]);
    if (normal.Z > -surface_tetra::DownwardNormalLimit) continue;
    for (std::size_t k = 0; k < 3; ++k) positions[k].Z = heads[k];
    AddTriangleOfNewPoints(positions[0], positions[1], positions[2]);
  }
}

}  // namespace qvx
