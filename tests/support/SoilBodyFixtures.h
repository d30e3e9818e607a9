// Soil bodies for the force analysis: a plane-strain (or axisymmetric) strip
// of six-node triangles over the cells [i, i + 1] × [0, 1] (two per cell, the
// lower one (i, 0), (i + 1, 0), (i + 1, 1), the upper one (i, 0), (i + 1, 1),
// (i, 1), corners counter-clockwise, then the side middles), one soil material
// "Sand" in both material lists, and the stand-ins the force steps ask: the
// view's visibility (soil elements left of ShownUpToX and every structure not
// hidden), linear pore pressures of a phreatic level (γw·(y − level), negative
// below it) and the parameters of the classic sets.
//
// Structures (AddStructures), on the strip's nodes where they lie in it, with
// their force records; the strip needs four cells for them:
// - plate P (3 nodes, material 1) along the top from (0, 1) over (1, 1) to (2, 1),
//   its axes (1, 0, 0) and (0, 1, 0); Nxx, Qxy, Mxx of record k are 10 k + 1,
//   10 k + 2, 10 k + 3;
// - plate Before (hidden) from (-1, 1) to (0, 1), drawn as P; plate After
//   (hidden) from (3, 1) back to (2, 1), drawn the other way; their records
//   100 + 10 k + 1 ... and 200 + 10 k + 1 ...;
// - two 3-node line loads of one small group along P, (0, -Q) at every node,
//   and a third from (2, 1) to (3, 1) whose middle node lies outside the body;
// - a prescribed displacement of its own (no group) along the bottom from (0, 0)
//   to (1, 0), (0, PrescribedLoad) at every node;
// - point loads (3, -4) at (2, 0) and at (3, 1) (outside);
// - fixed-end anchors (N = 7, angle 0) at (1, 0.5) and at (3, 0.5) (outside);
// - node-to-node anchors (N = 5) from (0.5, 0.5) to (1.5, 0.5) and from (1.5, 0)
//   to (3, 0) (one end outside);
// - fixities: P's first node in x and in rotation, its last node in y.
#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/forces/SoilBodyForces2D.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureGroups.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// The resultant of hydrostatic pressure on a vertical side of height h whose
// top is at the phreatic level: ½·γw·h², acting h/3 above its foot.
struct TWaterResultant {
  double Force = 0.0;
  double Height = 0.0;
};
inline TWaterResultant WaterResultantOfVerticalSide(double AGammaWater, double AHeight) {
  return {0.5 * AGammaWater * AHeight * AHeight, AHeight / 3.0};
}

// The parameters of classic sets by their descriptions ("gammaSat", "gammaUnsat", "w").
class TClassicSetParameters : public IClassicMaterialParameters {
public:
  double GetMaterialGammaSat(const TQvxMaterial_Virtual* AMaterial) const override {
    return valueOf(AMaterial, "gammaSat");
  }
  double GetMaterialGammaUnsat(const TQvxMaterial_Virtual* AMaterial) const override {
    return valueOf(AMaterial, "gammaUnsat");
  }
  double GetMaterialPlateWeight(const TQvxMaterial_Virtual* AMaterial) const override {
    return valueOf(AMaterial, "w");
  }

private:
  static double valueOf(const TQvxMaterial_Virtual* AMaterial, std::string_view AKind) {
    return AMaterial ? AMaterial->GetParameterValue(AKind).value_or(0.0) : 0.0;
  }
};

// Elements whose first corner lies left of ShownUpToX, and every structure not hidden.
class TSoilBodyShownPart : public ISoilBodySelection {
public:
  double ShownUpToX = std::numeric_limits<double>::infinity();
  std::set<const TStructure*> Hidden;

  bool IsSoilElemVisible(const TSoilElem& ASoilElem) const override {
    const TQvxPointRec c =
        (1.0 / 3.0) * (ASoilElem.Node(0).Coord() + ASoilElem.Node(1).Coord() + ASoilElem.Node(2).Coord());
    return c.X < ShownUpToX;
  }
  bool IsStructureVisible(const TStructure& AStructure) const override { return !Hidden.contains(&AStructure); }
};

// p = GammaWater · (y − Level): negative (compression) below the level; with
// no level (NaN) every node is dry.
class TPhreaticLevelPressures : public ISoilBodyNodeValues {
public:
  double Level = std::numeric_limits<double>::quiet_NaN();
  double GammaWater = 10.0;
  // Pressures by node number that take the place of the level's.
  std::map<std::int32_t, double> Fixed;

  // Effective stresses by contour type (σxx, σyy, σxy), the same everywhere.
  std::map<TContourType, double> Stresses;
  // Results filtered out for these elements.
  std::set<const TSoilElem*> Filtered;

  double NodeValue(TContourType AContourType, TSoilElem&, const TNode& ANode) const override {
    if (AContourType != TContourType::ctPActive && AContourType != TContourType::ctPSteadyWithSuction) {
      const auto it = Stresses.find(AContourType);
      return it == Stresses.end() ? 0.0 : it->second;
    }
    return pressureAt(ANode);
  }
  double StructureNodeValue(TContourType, TStructure&, const TNode& ANode) const override { return pressureAt(ANode); }
  bool IsResultFiltered(TContourType, const TSoilElem& ASoilElem) const override {
    return Filtered.contains(&ASoilElem);
  }

private:
  double pressureAt(const TNode& ANode) const {
    const auto it = Fixed.find(ANode.ID());
    if (it != Fixed.end()) return it->second;
    return std::isnan(Level) ? 0.0 : GammaWater * (ANode.Coord().Y - Level);
  }
};

// The toggle USE_LEGACY_MATERIALS set for the life of the object, then restored.
class TLegacyMaterialsScope {
public:
  explicit TLegacyMaterialsScope(bool AValue) : FBefore(GetHiddenSetting(UseLegacyMaterialsSetting)) {
    SetHiddenSetting(UseLegacyMaterialsSetting, AValue);
  }
  ~TLegacyMaterialsScope() { SetHiddenSetting(UseLegacyMaterialsSetting, FBefore); }
  TLegacyMaterialsScope(const TLegacyMaterialsScope&) = delete;
  TLegacyMaterialsScope& operator=(const TLegacyMaterialsScope&) = delete;

private:
  bool FBefore;
};

struct TSoilBodyStripOptions {
  std::int32_t Cells = 4;
  TAnalysisType Analysis = TAnalysisType::atPlaneStrain;
  // Unit weights in presentation units (kN/m³ unless the test changes the units first).
  double GammaSat = 20.0;
  double GammaUnsat = 16.0;
  // The plate's weight per area (kN/m²).
  double PlateWeight = 5.0;
};

class TSoilBodyStrip2D {
public:
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TSoilBodyShownPart Shown;
  TPhreaticLevelPressures Pressures;
  TClassicSetParameters Parameters;
  std::int32_t Cells = 0;

  // Structures (AddStructures).
  TStructure* P = nullptr;
  TStructure* Before = nullptr;
  TStructure* After = nullptr;
  std::vector<TStructure*> LineLoads;
  TStructure* Prescribed = nullptr;
  std::vector<TStructure*> PointLoads;
  std::vector<TStructure*> FixedAnchors;
  std::vector<TStructure*> NodeAnchors;
  std::unique_ptr<TStructureGroup> LoadGroup;
  double Q = 10.0;
  double PrescribedLoad = 4.0;

  // Units are read when the materials are made: change the presentation
  // units (Units()) before building.
  TSoilBodyStrip2D() = default;
  TSystemOfUnits_DataModel& Units() { return *Model->GenInfo()->PresentationSystemOfUnits(); }

  void Build(const TSoilBodyStripOptions& AOptions = {}) {
    Cells = AOptions.Cells;
    TDataModel& model = *Model;
    TGenInfo& info = *model.GenInfo();
    info.SetNrNodesPerElement(6);
    info.SetNrStressPointsPerElement(3);
    model.SetIs3D(false);
    info.SetAnalysisType(AOptions.Analysis);
    addMaterials(AOptions);
    TCluster* cluster = model.AddCluster(1);
    cluster->SetSoilMatNo(1);
    const std::int32_t gx = 2 * Cells + 1;
    TNodeList& nodes = model.Nodes();
    nodes.SetCapacity(nodes.Count() + 3 * gx);
    FFirstGridNode = nodes.Count();
    for (std::int32_t j = 0; j < 3; ++j)
      for (std::int32_t i = 0; i < gx; ++i) nodes.Add(0.5 * i, 0.5 * j, 0.0);
    const std::int32_t count = 2 * Cells;
    model.AnticipateSoilElementCount(count);
    cluster->AnticipateSoilElementCount(count);
    std::int32_t number = 0;
    // Half-grid offsets of each triangle's corners, then its side middles.
    constexpr std::int32_t Shapes[2][6][2] = {{{0, 0}, {2, 0}, {2, 2}, {1, 0}, {2, 1}, {1, 1}},
                                              {{0, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 2}, {0, 1}}};
    for (std::int32_t c = 0; c < Cells; ++c)
      for (const auto& shape : Shapes) {
        std::vector<TNode> corners;
        for (const auto& p : shape) corners.push_back(GridNode(2 * c + p[0], p[1]));
        TSoilElem* element = model.CreateNewSoilElement(number + 1, cluster, true, number, false);
        element->SetNodes(corners);
        element->CalculateDet();
        element->TestFilter();
        ++number;
      }
    model.InitializeSoilElements();
    model.InitializeSoilAdjacencies(false);
    for (TSoilElem* element : model.SoilElementList()) element->SetIsActive(true);
    model.InitializeXZDiagonal();
  }

  // The node at half-grid position (i, j) of the strip: (i / 2, j / 2).
  TNode GridNode(std::int32_t i, std::int32_t j) const {
    return Model->Nodes().Items(FFirstGridNode + i + (2 * Cells + 1) * j);
  }
  // The strip's node at (x, y), else a new node there.
  TNode NodeAt(double x, double y) {
    const double i = 2 * x, j = 2 * y;
    if (x >= 0 && x <= Cells && y >= 0 && y <= 1 && i == std::floor(i) && j == std::floor(j))
      return GridNode(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
    return Model->Nodes().Add(x, y, 0.0);
  }

  template <class T, class... A>
  T* AddStructure(std::initializer_list<TQvxPointRec> APoints, A&&... AArgs) {
    auto owned = std::make_unique<T>(std::forward<A>(AArgs)...);
    T* structure = owned.get();
    structure->SetNrNodes(static_cast<std::int32_t>(APoints.size()));
    std::int32_t k = 0;
    for (const TQvxPointRec& p : APoints) structure->Nodes().SetItem(k++, NodeAt(p.X, p.Y));
    structure->CreateForces();
    Model->StructureList().Add(std::move(owned));
    return structure;
  }

  void AddStructures() {
    P = AddStructure<TStructurePlate2D>({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 1, 3);
    Before = AddStructure<TStructurePlate2D>({{-1, 1, 0}, {-0.5, 1, 0}, {0, 1, 0}}, 2, 3);
    After = AddStructure<TStructurePlate2D>({{3, 1, 0}, {2.5, 1, 0}, {2, 1, 0}}, 3, 3);
    for (TStructure* plate : {P, Before, After}) plate->SetMaterialID(1);
    setPlateAxes(*P, {1, 0, 0});
    setPlateAxes(*Before, {1, 0, 0});
    setPlateAxes(*After, {-1, 0, 0});
    setSectionForces(*P, 0);
    setSectionForces(*Before, 100);
    setSectionForces(*After, 200);
    Shown.Hidden = {Before, After};

    LineLoads.push_back(AddStructure<TStructureLineLoad>({{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}}, 1, 3));
    LineLoads.push_back(AddStructure<TStructureLineLoad>({{1, 1, 0}, {1.5, 1, 0}, {2, 1, 0}}, 2, 3));
    LineLoads.push_back(AddStructure<TStructureLineLoad>({{2, 1, 0}, {2.5, 1, 0}, {3, 1, 0}}, 3, 3));
    LoadGroup = std::make_unique<TStructureGroup>(LineLoads[0]);
    for (TStructure* load : {LineLoads[0], LineLoads[1]}) load->SetSmallGroup(LoadGroup.get());
    for (TStructure* load : LineLoads) setLoads(*load, {0, -Q, 0});
    Prescribed = AddStructure<TStructurePrescribedDisplacement>({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}, 1, 3);
    setLoads(*Prescribed, {0, PrescribedLoad, 0});

    PointLoads.push_back(AddStructure<TStructurePointLoad>({{2, 0, 0}}, 1));
    PointLoads.push_back(AddStructure<TStructurePointLoad>({{3, 1, 0}}, 2));
    for (TStructure* load : PointLoads) setLoads(*load, {3, -4, 0});
    FixedAnchors.push_back(AddStructure<TStructureFixedAnchor>({{1, 0.5, 0}}, 1));
    FixedAnchors.push_back(AddStructure<TStructureFixedAnchor>({{3, 0.5, 0}}, 2));
    NodeAnchors.push_back(AddStructure<TStructureAnchor>({{0.5, 0.5, 0}, {1.5, 0.5, 0}}, 1));
    NodeAnchors.push_back(AddStructure<TStructureAnchor>({{1.5, 0, 0}, {3, 0, 0}}, 2));
    for (TStructure* anchor : FixedAnchors) anchor->Forces().Items(0)->SetResult(TStructureForcesResultType::rtN, 7);
    for (TStructure* anchor : NodeAnchors) anchor->Forces().Items(0)->SetResult(TStructureForcesResultType::rtN, 5);

    Model->FixationsX().Add(P->FirstNode().ID());
    Model->RotFix().Add(P->FirstNode().ID());
    Model->FixationsY().Add(P->LastNode().ID());
    Model->FillStructureTypeList();
  }

  TSoilBodyForces2D Steps() const { return TSoilBodyForces2D(*Model, Shown, Pressures, Parameters); }

private:
  void addMaterials(const TSoilBodyStripOptions& AOptions) {
    // The classic sets hold standard units; the framework stand-ins answer
    // their values as given (presentation units).
    const TSystemOfUnits_DataModel& units = Units();
    const double gammaToSI = units.GetUnitFor(TQuantityType_DataModel::qtdmVolumetricWeight)->ToSI(1.0);
    const double weightToSI = units.GetUnitFor(TQuantityType_DataModel::qtdmStress)->ToSI(1.0);
    if (auto* list = dynamic_cast<TOwningMaterialList*>(Model->MaterialList())) {
      auto soil = std::make_unique<TFakeMaterial>("Sand", 0x3C8CC8);
      soil->Set("gammaSat", AOptions.GammaSat * gammaToSI);
      soil->Set("gammaUnsat", AOptions.GammaUnsat * gammaToSI);
      list->Add(std::move(soil));
      auto plate = std::make_unique<TFakeMaterial>("Wall", 0x808080, &FakeMaterialClasses().MatPlate2D);
      plate->Set("w", AOptions.PlateWeight * weightToSI);
      list->Add(std::move(plate));
    }
    if (auto* list = dynamic_cast<TOwningMaterialXList*>(Model->MaterialXList())) {
      auto soil = std::make_unique<TFakeMaterialX>("Sand", 0x3C8CC8);
      soil->Set("gammaSat", AOptions.GammaSat);
      soil->Set("gammaUnsat", AOptions.GammaUnsat);
      list->Add(std::move(soil));
      auto plate = std::make_unique<TFakeMaterialX>("Wall", 0x808080, &FakeMaterialClasses().PlateMaterialX);
      plate->Set("w", AOptions.PlateWeight);
      list->Add(std::move(plate));
    }
  }
  static void setPlateAxes(TStructure& APlate, const TQvxPointRec& AAxis1) {
    APlate.LocalCoords().Axis1 = AAxis1;
    APlate.LocalCoords().Axis2 = {-AAxis1.Y, AAxis1.X, 0.0};
    APlate.LocalCoords().Axis3 = {0, 0, 1};
  }
  static void setSectionForces(TStructure& APlate, double ABase) {
    for (std::int32_t k = 0; k < APlate.Forces().Count(); ++k) {
      TStructureForces& record = *APlate.Forces().Items(k);
      record.SetResult(TStructureForcesResultType::rtNxx, ABase + 10 * k + 1);
      record.SetResult(TStructureForcesResultType::rtQxy, ABase + 10 * k + 2);
      record.SetResult(TStructureForcesResultType::rtMxx, ABase + 10 * k + 3);
    }
  }
  static void setLoads(TStructure& AStructure, const TQvxPointRec& ALoad) {
    for (std::int32_t k = 0; k < AStructure.Forces().Count(); ++k)
      AStructure.Forces().Items(k)->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, ALoad);
  }

  std::int32_t FFirstGridNode = 0;
};

}  // namespace qvx::test
