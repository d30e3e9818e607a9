// Soil bodies for the 3D force analysis: a box of NX × NY × NZ unit cubes, each
// cut into six straight 10-node tetrahedra along its diagonal from (i, j, k) to
// (i + 1, j + 1, k + 1) (one tetrahedron per order of the coordinates inside
// the cube, so that the plane x = y splits every cube into two halves of three),
// on one grid of half cells; one soil material "Sand" in both material lists,
// a plate material "Slab" and a beam material "Rod"; and the stand-ins the force
// builder asks: the view's visibility (a predicate on elements, every structure
// not hidden), linear pore pressures of a phreatic level (γw·(z − level),
// negative below it, times a unit factor), effective stresses the same
// everywhere, and the parameters of the classic sets.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/forces/SoilBodyForceBuilder3D.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/SoilBodyFixtures.h"

namespace qvx::test {

// The parameters of classic plate and beam sets by their descriptions ("D", "A", "gamma").
class TClassicStructureSetParameters : public IClassicStructureParameters {
public:
  double GetPlateThickness(const TQvxMaterial_Virtual* AMaterial) const override { return valueOf(AMaterial, "D"); }
  double GetBeamArea(const TQvxMaterial_Virtual* AMaterial) const override { return valueOf(AMaterial, "A"); }
  double GetStructureUnitWeight(const TQvxMaterial_Virtual* AMaterial) const override {
    return valueOf(AMaterial, "gamma");
  }

private:
  static double valueOf(const TQvxMaterial_Virtual* AMaterial, std::string_view AKind) {
    return AMaterial ? AMaterial->GetParameterValue(AKind).value_or(0.0) : 0.0;
  }
};

// Elements the predicate accepts (all without one), and every structure not hidden.
class TSoilBodyShownPart3D : public ISoilBodySelection {
public:
  std::function<bool(const TSoilElem&)> Shows;
  std::set<const TStructure*> Hidden;

  bool IsSoilElemVisible(const TSoilElem& ASoilElem) const override { return !Shows || Shows(ASoilElem); }
  bool IsStructureVisible(const TStructure& AStructure) const override { return !Hidden.contains(&AStructure); }
};

// The mean of an element's four corners.
inline TQvxPointRec CornerCentre(const TSoilElem& AElement) {
  return 0.25 *
         (AElement.Node(0).Coord() + AElement.Node(1).Coord() + AElement.Node(2).Coord() + AElement.Node(3).Coord());
}

// p = Factor · GammaWater · (z − Level), negative below the level; with no
// level (NaN) every node is dry. Factor turns kN/m² into the presentation unit
// of stresses.
class TPhreaticLevelPressures3D : public ISoilBodyNodeValues {
public:
  double Level = std::numeric_limits<double>::quiet_NaN();
  double GammaWater = 10.0;
  double Factor = 1.0;
  // Pressures by node number that take the place of the level's.
  std::map<std::int32_t, double> Fixed;
  // Effective stresses by contour type, the same everywhere (times Factor).
  std::map<TContourType, double> Stresses;
  std::set<const TSoilElem*> Filtered;

  double NodeValue(TContourType AContourType, TSoilElem&, const TNode& ANode) const override {
    if (AContourType != TContourType::ctPActive && AContourType != TContourType::ctPSteadyWithSuction) {
      const auto it = Stresses.find(AContourType);
      return it == Stresses.end() ? 0.0 : Factor * it->second;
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
    return std::isnan(Level) ? 0.0 : Factor * GammaWater * (ANode.Coord().Z - Level);
  }
};

struct TSoilBodyBoxOptions {
  std::int32_t NX = 3, NY = 3, NZ = 3;
  // Unit weights in presentation units.
  double GammaSat = 20.0;
  double GammaUnsat = 16.0;
  // Plate thickness and beam cross-section area (presentation units) and
  // their unit weight.
  double PlateThickness = 0.5;
  double BeamArea = 0.02;
  double StructureGamma = 25.0;
};

class TSoilBodyBox3D {
public:
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TSoilBodyShownPart3D Shown;
  TPhreaticLevelPressures3D Pressures;
  TClassicSetParameters Parameters;
  TClassicStructureSetParameters StructureParameters;
  TSoilBodyBoxOptions Options;

  // Units are read when the materials are made: change them (Units()) before Build.
  TSystemOfUnits_DataModel& Units() { return *Model->GenInfo()->PresentationSystemOfUnits(); }

  void Build(const TSoilBodyBoxOptions& AOptions = {}) {
    Options = AOptions;
    TDataModel& model = *Model;
    TGenInfo& info = *model.GenInfo();
    info.SetNrNodesPerElement(10);
    info.SetNrStressPointsPerElement(4);
    model.SetIs3D(true);
    addMaterials();
    TCluster* cluster = model.AddCluster(1);
    cluster->SetSoilMatNo(1);
    FGX = 2 * Options.NX + 1, FGY = 2 * Options.NY + 1, FGZ = 2 * Options.NZ + 1;
    TNodeList& nodes = model.Nodes();
    nodes.SetCapacity(nodes.Count() + FGX * FGY * FGZ);
    FFirstGridNode = nodes.Count();
    for (std::int32_t k = 0; k < FGZ; ++k)
      for (std::int32_t j = 0; j < FGY; ++j)
        for (std::int32_t i = 0; i < FGX; ++i) nodes.Add(0.5 * i, 0.5 * j, 0.5 * k);
    const std::int32_t count = 6 * Options.NX * Options.NY * Options.NZ;
    model.AnticipateSoilElementCount(count);
    cluster->AnticipateSoilElementCount(count);
    constexpr std::int32_t Orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::int32_t number = 0;
    for (std::int32_t k = 0; k < Options.NZ; ++k)
      for (std::int32_t j = 0; j < Options.NY; ++j)
        for (std::int32_t i = 0; i < Options.NX; ++i)
          for (const auto& order : Orders) {
            std::array<TQvxPointRec, 4> corners;
            std::array<double, 3> at{double(i), double(j), double(k)};
            corners[0] = {at[0], at[1], at[2]};
            for (std::size_t c = 0; c < 3; ++c) {
              at[static_cast<std::size_t>(order[c])] += 1.0;
              corners[c + 1] = {at[0], at[1], at[2]};
            }
            const TQvxPointRec a = corners[1] - corners[0], b = corners[2] - corners[0], d = corners[3] - corners[0];
            if (TQvxPointRec::Dot(TQvxPointRec::Cross(a, b), d) < 0) std::swap(corners[1], corners[2]);
            const std::array<TQvxPointRec, 10> points = StraightTetraNodes(corners);
            std::vector<TNode> tetra;
            for (const TQvxPointRec& p : points) tetra.push_back(NodeAt(p));
            TSoilElem* element = model.CreateNewSoilElement(number + 1, cluster, true, number, false);
            element->SetNodes(tetra);
            element->CalculateDet();
            element->TestFilter();
            ++number;
          }
    model.InitializeSoilElements();
    model.InitializeSoilAdjacencies(false);
    for (TSoilElem* element : model.SoilElementList()) element->SetIsActive(true);
    model.InitializeXZDiagonal();
  }

  // The grid node at (x, y, z), multiples of 0.5 inside the box.
  TNode NodeAt(const TQvxPointRec& P) const {
    const auto index = [](double v) { return static_cast<std::int32_t>(std::lround(2 * v)); };
    return Model->Nodes().Items(FFirstGridNode + index(P.X) + FGX * (index(P.Y) + FGY * index(P.Z)));
  }
  // The element whose corner centre is nearest to P.
  TSoilElem* ElementNear(const TQvxPointRec& P) const {
    TSoilElem* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (TSoilElem* element : Model->SoilElementList()) {
      const double d = TQvxPointRec::Distance(CornerCentre(*element), P);
      if (d < bestDistance) best = element, bestDistance = d;
    }
    return best;
  }

  // A free plate (material 1) on the triangle A, B, C, its nodes in contour
  // order, new nodes of its own unless they lie on the grid.
  TStructure* AddPlate(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C, bool AOnGrid = false) {
    auto plate = std::make_unique<TStructurePlate>(static_cast<std::int32_t>(Model->StructureList().Count()) + 1);
    const std::array<TQvxPointRec, 6> points = ContourTriangle(A, B, C);
    for (std::int32_t i = 0; i < 6; ++i) {
      const TQvxPointRec& p = points[static_cast<std::size_t>(i)];
      plate->Nodes().SetItem(i, AOnGrid ? NodeAt(p) : Model->Nodes().Add(p.X, p.Y, p.Z));
    }
    plate->SetMaterialID(1);
    plate->CalculateArea();
    plate->CreateForces();
    return add(std::move(plate));
  }
  // A free 3-node beam (material 1) from A to B.
  TStructure* AddBeam(const TQvxPointRec& A, const TQvxPointRec& B) {
    auto beam = std::make_unique<TStructureBeam>(static_cast<std::int32_t>(Model->StructureList().Count()) + 1);
    beam->SetNrNodes(3);
    const TQvxPointRec points[3] = {A, 0.5 * (A + B), B};
    for (std::int32_t i = 0; i < 3; ++i)
      beam->Nodes().SetItem(i, Model->Nodes().Add(points[i].X, points[i].Y, points[i].Z));
    beam->SetMaterialID(1);
    beam->CalculateLength();
    beam->CreateForces();
    return add(std::move(beam));
  }
  // A point load of force F on the grid node at P.
  TStructure* AddPointLoad(const TQvxPointRec& P, const TQvxPointRec& F) {
    auto load = std::make_unique<TStructurePointLoad>(static_cast<std::int32_t>(Model->StructureList().Count()) + 1);
    load->SetNrNodes(1);
    load->Nodes().SetItem(0, NodeAt(P));
    load->CreateForces();
    load->Forces().Items(0)->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, F);
    return add(std::move(load));
  }

  TForceDataBuilder3D Builder() const {
    return TForceDataBuilder3D(*Model, Shown, Pressures, Parameters, StructureParameters);
  }

private:
  TStructure* add(std::unique_ptr<TStructure> AStructure) {
    TStructure* structure = AStructure.get();
    Model->StructureList().Add(std::move(AStructure));
    Model->FillStructureTypeList();
    return structure;
  }
  void addMaterials() {
    // The classic sets hold standard units; the framework stand-ins answer
    // their values as given (presentation units).
    const TSystemOfUnits_DataModel& units = Units();
    const auto toSI = [&](TQuantityType_DataModel AType) { return units.GetUnitFor(AType)->ToSI(1.0); };
    const double gamma = toSI(TQuantityType_DataModel::qtdmVolumetricWeight);
    const double length = toSI(TQuantityType_DataModel::qtdmDistance);
    const double area = toSI(TQuantityType_DataModel::qtdmArea);
    if (auto* list = dynamic_cast<TOwningMaterialList*>(Model->MaterialList())) {
      auto soil = std::make_unique<TFakeMaterial>("Sand", 0x3C8CC8);
      soil->Set("gammaSat", Options.GammaSat * gamma);
      soil->Set("gammaUnsat", Options.GammaUnsat * gamma);
      list->Add(std::move(soil));
      auto plate = std::make_unique<TFakeMaterial>("Slab", 0x808080, &FakeMaterialClasses().MatPlate3D);
      plate->Set("D", Options.PlateThickness * length);
      plate->Set("gamma", Options.StructureGamma * gamma);
      list->Add(std::move(plate));
      auto beam = std::make_unique<TFakeMaterial>("Rod", 0x404040, &FakeMaterialClasses().MatBeam);
      beam->Set("A", Options.BeamArea * area);
      beam->Set("gamma", Options.StructureGamma * gamma);
      list->Add(std::move(beam));
    }
    if (auto* list = dynamic_cast<TOwningMaterialXList*>(Model->MaterialXList())) {
      auto soil = std::make_unique<TFakeMaterialX>("Sand", 0x3C8CC8);
      soil->Set("gammaSat", Options.GammaSat);
      soil->Set("gammaUnsat", Options.GammaUnsat);
      list->Add(std::move(soil));
      auto plate = std::make_unique<TFakeMaterialX>("Slab", 0x808080, &FakeMaterialClasses().PlateMaterialX);
      plate->Set("D3d", Options.PlateThickness);
      plate->Set("Gamma", Options.StructureGamma);
      list->Add(std::move(plate));
      auto beam = std::make_unique<TFakeMaterialX>("Rod", 0x404040, &FakeMaterialClasses().BeamMaterialX);
      beam->Set("A", Options.BeamArea);
      beam->Set("Gamma", Options.StructureGamma);
      list->Add(std::move(beam));
    }
  }

  std::int32_t FFirstGridNode = 0;
  std::int32_t FGX = 0, FGY = 0, FGZ = 0;
};

}  // namespace qvx::test
