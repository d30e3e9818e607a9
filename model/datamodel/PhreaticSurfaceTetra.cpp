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

// Whether the cluster's elements are contoured (given their activity): a
// material that is not non-porous. Asked once per loop, since looking up the
// kind of materials in use reads a toggle.
struct TQualification {
  bool UseLegacyMaterials = GetHiddenSetting("USE_LEGACY_MATERIALS");

  bool operator()(const TSoilElem& AElement) const {
    if (AElement.IsFiltered()) return false;
    const TCluster* cluster = AElement.Cluster();
    if (!cluster) return false;
    const bool hasMaterial = UseLegacyMaterials ? cluster->Material() != nullptr : cluster->MaterialX() != nullptr;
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

namespace pst = phreatic_surface_tetra;

TPhreaticSurfaceTetra::TPhreaticSurfaceTetra(TDataModel* ADataModel) : TPhreaticSurface(ADataModel) {
  // The pressure range over the nodes of all qualifying elements, part by part
  // over worker threads; minimum and maximum do not depend on the parts.
  const TSoilElemList& elements = ADataModel->SoilElementList();
  const TContourType contourType = GetPorePressureContourType();
  const pst::TQualification qualifies;
  double minimum = 1e100;
  double maximum = -1e100;
  std::mutex combine;
  if (elements.Count() > 0)
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Phreatic surface pressure range",
        [&](int AFrom, int ATo) {
          double partMinimum = 1e100;
          double partMaximum = -1e100;
          for (int i = AFrom; i <= ATo; ++i) {
            TSoilElem* element = elements.Items(i);
            if (!element || !qualifies(*element)) continue;
            for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
              const double pressure = GetNodePressure(*element, k, contourType);
              // A missing pressure (NaN) passes neither test.
              if (pressure < partMinimum) partMinimum = pressure;
              if (pressure > partMaximum) partMaximum = pressure;
            }
          }
          const std::lock_guard lock(combine);
          minimum = std::min(minimum, partMinimum);
          maximum = std::max(maximum, partMaximum);
        },
        elements.Count(), 1, tppNormal);
  FSnappingTolerance = (maximum - minimum) * pst::RelativeSnappingTolerance;
}

bool TPhreaticSurfaceTetra::IsQualifyingElement(const TSoilElem& AElement) {
  return pst::TQualification()(AElement);
}

void TPhreaticSurfaceTetra::InitializeSurface(const TBox&) {
  if (!GetHiddenSetting("VISTAR_HIDE_PHREATIC_LEVEL_PP")) contourZeroPressure();
  if (!GetHiddenSetting("VISTAR_HIDE_PHREATIC_LEVEL_WL")) addWaterLoadLevels();
}

std::vector<char> TPhreaticSurfaceTetra::findStraddlingElements(TContourType AContourType) const {
  const TSoilElemList& elements = DataModel()->SoilElementList();
  // One entry per element, each written only by the part that holds it.
  std::vector<char> straddles(static_cast<std::size_t>(elements.Count()), 0);
  if (elements.Count() == 0) return straddles;
  const pst::TQualification qualifies;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Phreatic surface pre-scan",
      [&](int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i) {
          TSoilElem* element = elements.Items(i);
          if (!element || !qualifies(*element)) continue;
          double minimum = INFINITY;
          double maximum = -INFINITY;
          bool complete = true;
          for (std::int32_t k = 0; k < element->NodeCount() && complete; ++k) {
            const double pressure = snapped(GetNodePressure(*element, k, AContourType));
            // An element with a node without pressure cannot be contoured.
            complete = !std::isnan(pressure);
            minimum = std::min(minimum, pressure);
            maximum = std::max(maximum, pressure);
          }
          straddles[static_cast<std::size_t>(i)] = complete && minimum <= 0.0 && 0.0 <= maximum;
        }
      },
      elements.Count(), 1, tppNormal);
  return straddles;
}

void TPhreaticSurfaceTetra::contourZeroPressure() {
  const TContourType contourType = GetPorePressureContourType();
  const std::vector<char> straddles = findStraddlingElements(contourType);
  const TSoilElemList& elements = DataModel()->SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    if (!straddles[static_cast<std::size_t>(i)]) continue;
    TSoilElem& element = *elements.Items(i);
    for (std::int32_t sub = GetFirstTetra10SubTetra(); sub <= GetLastTetra10SubTetra(); ++sub)
      contourSubTetrahedron(element, sub, contourType);
  }
  FSearchSoil = nullptr;
}

void TPhreaticSurfaceTetra::contourSubTetrahedron(TSoilElem& AElement, std::int32_t ASubTetra,
                                                  TContourType AContourType) {
  for (std::int32_t c = 0; c < pst::CornersPerSubTetrahedron; ++c) {
    const std::int32_t local = GetTetra10SubTetraNode(ASubTetra, c);
    const TNode node = AElement.Node(local);
    FDataPoint[static_cast<std::size_t>(c)].SetPoint(GetNodePosition(node ? node.ID() : 0),
                                                     snapped(GetNodePressure(AElement, local, AContourType)));
  }
  // Ascending by value; equal values keep their corner order.
  std::stable_sort(FDataPoint.begin(), FDataPoint.end(),
                   [](const TDataPoint& A, const TDataPoint& B) { return A.Value() < B.Value(); });
  FSearchSoil = &AElement;

  const auto& [s0, s1, s2, s3] = FDataPoint;
  const auto e = [&](std::size_t i, std::size_t j) { return pst::LevelCrossing(FDataPoint[i], FDataPoint[j], 0.0); };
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
  for (TSoilElem* element : model.SoilElementList()) {
    if (!element || !element->IsActive()) continue;
    for (const TModelComponentType side :
         {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
          TModelComponentType::esSoil_TSide_3, TModelComponentType::esSoil_TSide_4}) {
      const TSoilElem* across = element->GetAdjacentElement(side);
      if (across && across->IsActive()) continue;
      TStructure* load = model.SoilStructureLink().GetLinkedWaterLoad(element, side);
      if (load && load->Enabled()) addWaterLoadLevel(*load);
    }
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
      wet = wet && !std::isnan(pressure) && std::fabs(pressure) > pst::DryWaterLoadPressure;
    }
    if (!wet) continue;
    std::array<double, 3> heads{};
    for (std::size_t k = 0; k < 3; ++k) heads[k] = value(TContourType::ctGWHead, nodes[k]);
    if (std::any_of(heads.begin(), heads.end(), [](double h) { return std::isnan(h); })) continue;
    std::array<TQvxPointRec, 3> positions;
    for (std::size_t k = 0; k < 3; ++k) positions[k] = GetNodePosition(nodes[k].ID());
    if (TQvxPointRec::TriNormal(positions[0], positions[1], positions[2]).Z > -pst::DownwardNormalLimit) continue;
    for (std::size_t k = 0; k < 3; ++k) positions[k].Z = heads[k];
    AddTriangleOfNewPoints(positions[0], positions[1], positions[2]);
  }
}

}  // namespace qvx
