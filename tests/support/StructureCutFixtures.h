// Structures that plane cuts of the 3 × 3 × 3 box meet, for the tests of
// structure cross-section views:
//
// - the beam down the edge x = 0, y = 0 (one element per layer of cells), which
//   a horizontal cut meets in one point;
// - an L-shaped wall of 6-node plates: leg A on x = 1 for y in [0, 1] (chain 1)
//   and leg B on y = 1 for x in [1, 2] (chain 2), meeting along (1, 1, z);
// - interfaces on y = 2 for x in [2, 3] (chain 3), their other side the same nodes.
//
// Each leg and the interfaces are two triangles per cell of their face, the
// whole height of the box. A structure result of contour type t at a node is
// t + x + 10 z (so that values vary along a cut and differ by quantity).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureGroups.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

namespace structure_cut_fixtures {

// The node at the position (the box's nodes lie on a grid of half units).
inline TNode NodeAt(TDataModel& AModel, const TQvxPointRec& APosition) {
  const TNodeList& nodes = AModel.Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i)
    if (TQvxPointRec::Distance(nodes.Items(i).Coord(), APosition) < 1e-9) return nodes.Items(i);
  return {};
}

// The 6-node triangles of a vertical face from AFrom to ATo (horizontally)
// over the box's height, two per cell: in contour order (corner, middle,
// corner, middle, corner, middle) for plates, corners first for interfaces.
inline std::vector<std::int32_t> VerticalFaceTriangles(TDataModel& AModel, const TQvxPointRec& AFrom,
                                                       const TQvxPointRec& ATo, std::int32_t AHeight,
                                                       bool ACornersFirst = false) {
  using R = TQvxPointRec;
  std::vector<std::int32_t> nodes;
  const auto id = [&](const R& P) { return NodeAt(AModel, P).ID(); };
  const auto mid = [](const R& A, const R& B) { return 0.5 * (A + B); };
  for (std::int32_t k = 0; k < AHeight; ++k) {
    const R a = AFrom + R{0, 0, double(k)}, b = ATo + R{0, 0, double(k)};
    const R c = b + R{0, 0, 1}, d = a + R{0, 0, 1};
    for (const auto& t : {std::array<R, 3>{a, b, c}, std::array<R, 3>{a, c, d}}) {
      if (ACornersFirst)
        nodes.insert(nodes.end(),
                     {id(t[0]), id(t[1]), id(t[2]), id(mid(t[0], t[1])), id(mid(t[1], t[2])), id(mid(t[2], t[0]))});
      else
        nodes.insert(nodes.end(),
                     {id(t[0]), id(mid(t[0], t[1])), id(t[1]), id(mid(t[1], t[2])), id(t[2]), id(mid(t[2], t[0]))});
    }
  }
  return nodes;
}

}  // namespace structure_cut_fixtures

// The box with the beam, the two plate legs and the interfaces (see above).
inline void BuildBoxWithCutStructures(TDataModel& AModel) {
  namespace scf = structure_cut_fixtures;
  TBoxStructures beam;
  beam.Beam = true;
  BuildBoxModel(AModel, CrossSectionBox, 1, beam);
  const std::int32_t h = CrossSectionBox.NZ;
  const std::vector<std::int32_t> legA = scf::VerticalFaceTriangles(AModel, {1, 0, 0}, {1, 1, 0}, h);
  const std::vector<std::int32_t> legB = scf::VerticalFaceTriangles(AModel, {1, 1, 0}, {2, 1, 0}, h);
  std::vector<std::int32_t> plates = {-2 * h};
  plates.insert(plates.end(), legA.begin(), legA.end());
  plates.push_back(-2 * h);
  plates.insert(plates.end(), legB.begin(), legB.end());
  const std::vector<std::int32_t> plateChains = {1, 2};
  std::vector<std::int32_t> interfaces;
  for (const std::int32_t n : scf::VerticalFaceTriangles(AModel, {2, 2, 0}, {3, 2, 0}, h, true))
    interfaces.insert(interfaces.end(), {n, n});
  const std::vector<std::int32_t> interfaceChains = {3};
  TStructureBuilder& builder = AModel.StructureBuilder();
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(plateChains);
  if (builder.BuildPlates()) AModel.SetStructureExists(TStructureType::fsPlate, true);
  builder.SetInterfaces(interfaces);
  builder.SetInterfaceChainNumbers(interfaceChains);
  if (builder.BuildInterfaces(6)) AModel.SetStructureExists(TStructureType::fsInterface, true);
  builder.Clear();
  for (TStructure* s : AModel.StructureList()) {
    if (s->StructureType() != TStructureType::fsPlate && s->StructureType() != TStructureType::fsInterface) continue;
    s->SetMaterialID(1);
    if (s->Forces().Count() == 0) s->CreateForces();
  }
  AModel.FillStructureTypeList();
}

// The places in the structure list of the structures of a type (of a chain when given).
inline std::vector<std::int32_t> StructuresOf(TDataModel& AModel, TStructureType AType, std::int32_t AChain = 0) {
  std::vector<std::int32_t> places;
  const TStructureList& list = AModel.StructureList();
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (list.Items(i)->StructureType() == AType && (AChain == 0 || list.Items(i)->ChainNo() == AChain))
      places.push_back(i);
  return places;
}

// Structure results t + x + 10 z (t the contour type's number) at every node.
inline void InstallStructureCutResults(TFakeResultData& AData) {
  AData.StructureNodeValue = [](TContourType AType, const TStructure*, const TNode& ANode) {
    return static_cast<double>(static_cast<int>(AType)) + ANode.Coord().X + 10 * ANode.Coord().Z;
  };
}

// The curved groups of the two legs: one group for both, or one each (owned by the caller).
inline std::vector<std::unique_ptr<TStructureGroup>> GroupLegs(TDataModel& AModel, bool AOneGroup) {
  std::vector<std::unique_ptr<TStructureGroup>> groups;
  const TStructureList& list = AModel.StructureList();
  for (const std::int32_t chain : {1, 2}) {
    for (const std::int32_t place : StructuresOf(AModel, TStructureType::fsPlate, chain)) {
      TStructure* plate = list.Items(place);
      if (groups.empty() || (!AOneGroup && static_cast<std::int32_t>(groups.size()) < chain))
        groups.push_back(std::make_unique<TStructureGroup>(plate));
      else groups.back()->AddStructure(plate);
      plate->SetCurvedGroup(groups.back().get());
    }
  }
  return groups;
}

}  // namespace qvx::test
