// The structure blocks of a 3D step, written for the two tetrahedra of
// ModelFixtures.h (plate, two interfaces, grout body, node-to-node anchor,
// discontinuity, point and line load, water load) and for the structure kinds
// AddStructureKinds3D adds to a model (beam, embedded beam, cable, geogrid,
// fixed-end anchor, well, line drain, surface drain, added mass) and for a
// box whose outer faces carry plates (AddOuterFacePlates), so that a
// test loads them with the step-result loader and checks a value by hand.
//
// Values come from ResultValueOf (StepResultFiles.h): distinct per block,
// item and component, exact in double precision.
//
//   AddStructureKinds3D(model);
//   TStructureFiles files = StructureFiles3DOf(model);  // blocks of step, phase and groundwater file
//   AddStructureBlocks3D(files, model);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructureWell.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/StepResultFiles.h"

namespace qvx::test {

// The chain numbers the added kinds carry (wells, drains and added masses read their values by chain).
inline constexpr std::int32_t AddedKindChain = 1;

// Appends to the model's structure list, on its first nodes (at least six), one
// structure of each kind the two tetrahedra lack, chain AddedKindChain, with
// stress points where the kind has them; then the per-type lists are filled.
inline void AddStructureKinds3D(TDataModel& AModel) {
  const TNodeList& nodes = AModel.Nodes();
  const auto place = [&](TStructure& AStructure, std::int32_t ACount) {
    for (std::int32_t i = 0; i < ACount; ++i) AStructure.Nodes().SetItem(i, nodes.Items(i));
    AStructure.SetChainNo(AddedKindChain);
  };
  TStructureList& list = AModel.StructureList();
  auto beam = std::make_unique<TStructureBeam>(1);
  place(*beam, 3);
  beam->CreateStressPointsForBeamEmbeddedPileOrCable();
  list.Add(std::move(beam));
  auto pile = std::make_unique<TStructureEmbeddedPile>(1);
  place(*pile, 3);
  pile->CreateStressPointsForBeamEmbeddedPileOrCable();
  list.Add(std::move(pile));
  auto cable = std::make_unique<TStructureCable3D>(1);
  place(*cable, 3);
  cable->CreateStressPointsForBeamEmbeddedPileOrCable();
  list.Add(std::move(cable));
  auto grid = std::make_unique<TStructureGeoGrid>(1);
  place(*grid, 6);
  grid->CreateStressPoints();
  list.Add(std::move(grid));
  auto anchor = std::make_unique<TStructureFixedAnchor3D>(1);
  place(*anchor, 1);
  list.Add(std::move(anchor));
  auto well = std::make_unique<TStructureWell>(1, 3);
  place(*well, 3);
  list.Add(std::move(well));
  auto drain = std::make_unique<TStructureDrain>(1, 3);
  place(*drain, 3);
  list.Add(std::move(drain));
  auto surfaceDrain = std::make_unique<TStructureSurfaceDrain>(1);
  place(*surfaceDrain, 6);
  list.Add(std::move(surfaceDrain));
  auto mass = std::make_unique<TStructureAddedMass3D>(1, 6);
  place(*mass, 6);
  list.Add(std::move(mass));
  AModel.FillStructureTypeList();
}

// Plates on the six outer faces of a box model (BuildBoxModel, its nodes
// numbered from 1): per face one chain (faces z = 0, z = top, y = 0, y = top,
// x = 0, x = top, chains 1 to 6), per cell face two 6-node plates in contour
// order on the box's nodes, made by the structure builder; the per-type lists
// are filled. Answers the number of plates.
inline std::int32_t AddOuterFacePlates(TDataModel& AModel, TBoxSize ASize) {
  const std::int32_t gx = 2 * ASize.NX + 1, gy = 2 * ASize.NY + 1, gz = 2 * ASize.NZ + 1;
  const auto number = [&](std::int32_t i, std::int32_t j, std::int32_t k) { return 1 + i + gx * (j + gy * k); };
  // The two triangles of a unit cell face over its 3 × 3 half-cell grid (u, v).
  constexpr std::int32_t Contours[2][6][2] = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}},
                                              {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
  std::vector<std::int32_t> plates;
  std::vector<std::int32_t> chains;
  std::int32_t count = 0;
  // A face: its cells along u and v, and the node at half-cell (u, v) of the face.
  const auto face = [&](std::int32_t ACellsU, std::int32_t ACellsV, auto ANode) {
    plates.push_back(-2 * ACellsU * ACellsV);
    chains.push_back(static_cast<std::int32_t>(chains.size()) + 1);
    for (std::int32_t b = 0; b < ACellsV; ++b)
      for (std::int32_t a = 0; a < ACellsU; ++a)
        for (const auto& contour : Contours) {
          for (const auto& p : contour) plates.push_back(ANode(2 * a + p[0], 2 * b + p[1]));
          ++count;
        }
  };
  face(ASize.NX, ASize.NY, [&](std::int32_t u, std::int32_t v) { return number(u, v, 0); });
  face(ASize.NX, ASize.NY, [&](std::int32_t u, std::int32_t v) { return number(u, v, gz - 1); });
  face(ASize.NX, ASize.NZ, [&](std::int32_t u, std::int32_t v) { return number(u, 0, v); });
  face(ASize.NX, ASize.NZ, [&](std::int32_t u, std::int32_t v) { return number(u, gy - 1, v); });
  face(ASize.NY, ASize.NZ, [&](std::int32_t u, std::int32_t v) { return number(0, u, v); });
  face(ASize.NY, ASize.NZ, [&](std::int32_t u, std::int32_t v) { return number(gx - 1, u, v); });
  TStructureBuilder& builder = AModel.StructureBuilder();
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(chains);
  AModel.SetStructureExists(TStructureType::fsPlate, builder.BuildPlates());
  builder.Clear();
  AModel.FillStructureTypeList();
  return count;
}

// The blocks of the three files of a step.
struct TStructureFiles {
  TBlockFileContents Step;
  TBlockFileContents Phase;
  TBlockFileContents Water;
};

// The step, phase and groundwater file of step AStep (phase and groundwater file 1)
// with the soil blocks of StepFile3DOf.
inline TStructureFiles StructureFiles3DOf(TDataModel& AModel, std::int32_t AStep = 5) {
  return {StepFile3DOf(AModel, AStep, 1), PhaseFile3DOf(AModel, 1), GroundwaterFile3DOf(AModel, 1)};
}

namespace structure_result_files {

inline std::uint64_t CountOf(TDataModel& AModel, TStructureType AType) {
  return static_cast<std::uint64_t>(AModel.GetStructureTypeList(AType).Count());
}
// Force records (one per node) over the structures of the types.
inline std::uint64_t NodeRecordsOf(TDataModel& AModel, std::initializer_list<TStructureType> ATypes) {
  std::uint64_t n = 0;
  for (const TStructureType type : ATypes)
    for (const TStructure* s : AModel.GetStructureTypeList(type)) n += static_cast<std::uint64_t>(s->Nodes().Count());
  return n;
}
inline std::uint64_t StressPointsOf(TDataModel& AModel, std::initializer_list<TStructureType> ATypes) {
  std::uint64_t n = 0;
  for (const TStructureType type : ATypes)
    for (const TStructure* s : AModel.GetStructureTypeList(type)) n += static_cast<std::uint64_t>(s->NrStressPoints());
  return n;
}

}  // namespace structure_result_files

// Adds every structure block of the kinds the model holds (its per-type lists
// filled): activity (all active, material 1), forces and envelopes of plates,
// beams and embedded beams, rotations, plastic points (code 2 everywhere),
// anchors, interface results, loads (a point load of (1, 2, 3) at each node),
// the water load, summed phase displacements, wells, drains and added masses.
inline void AddStructureBlocks3D(TStructureFiles& AFiles, TDataModel& AModel) {
  using namespace structure_result_files;
  using enum TStructureType;
  TBlockFileContents& step = AFiles.Step;
  TBlockFileContents& phase = AFiles.Phase;
  TBlockFileContents& water = AFiles.Water;
  const auto ones = [](std::uint64_t ACount, std::int32_t AValue) { return std::vector<std::int32_t>(ACount, AValue); };
  step.Ints["FSBEAMS"] = ones(CountOf(AModel, fsBeam), 1);
  step.Ints["FSPLATS"] = ones(CountOf(AModel, fsPlate), 1);
  step.Ints["FSINTFS"] = ones(CountOf(AModel, fsInterface), 1);
  step.Ints["FSANCHS"] = ones(CountOf(AModel, fsNodeToNodeAnchor), 1);
  step.Ints["GEOGRDS"] = ones(CountOf(AModel, fsGeoGrid), 1);
  step.Ints["FSSUP1S"] = ones(CountOf(AModel, fsPointSupport), 1);
  step.Ints["DISCSET"] = ones(CountOf(AModel, fsDiscontinuity3D), 1);
  step.Ints["CAB3SET"] = ones(CountOf(AModel, fsCable3D), 1);
  step.Ints["FSEPILS"] = ones(CountOf(AModel, fsEmbeddedPile), 1);

  const std::uint64_t plateNodes = NodeRecordsOf(AModel, {fsPlate});
  const std::uint64_t platePoints = StressPointsOf(AModel, {fsPlate});
  step.Floats["FSPLATF"] = ResultValues("FSPLATF", plateNodes, 8);
  step.Floats["BMFORNX"] = ResultValues("BMFORNX", plateNodes, 16);
  step.Floats["BMFOR__"] = ResultValues("BMFOR__", platePoints, 8);
  step.Floats["BMFORMX"] = ResultValues("BMFORMX", platePoints, 16);
  step.Floats["ROTTOT_"] = ResultValues("ROTTOT_", 8 * CountOf(AModel, fsPlate), 3);
  step.Floats["DROTTOT"] = ResultValues("DROTTOT", 8 * CountOf(AModel, fsPlate), 3);
  step.Ints["PLATPLP"] = ones(platePoints, 2);
  step.Ints["BEAMPLP"] = ones(StressPointsOf(AModel, {fsBeam}), 2);
  step.Ints["EMBEPLP"] = ones(StressPointsOf(AModel, {fsEmbeddedPile, fsCable3D}), 2);

  const std::uint64_t beamNodes = NodeRecordsOf(AModel, {fsBeam});
  const std::uint64_t embeddedNodes = NodeRecordsOf(AModel, {fsEmbeddedPile, fsAnchorGroutBody, fsCable3D});
  step.Floats["FSBEAMF"] = ResultValues("FSBEAMF", beamNodes, 5);
  step.Floats["BM3FORX"] = ResultValues("BM3FORX", beamNodes, 12);
  step.Floats["BM3TORS"] = ResultValues("BM3TORS", beamNodes, 1);
  step.Floats["FSEPILF"] = ResultValues("FSEPILF", embeddedNodes, 5);
  step.Floats["TEMBED_"] = ResultValues("TEMBED_", embeddedNodes, 3);
  step.Floats["UEMBED_"] = ResultValues("UEMBED_", embeddedNodes, 3);
  step.Floats["EP3FORX"] = ResultValues("EP3FORX", NodeRecordsOf(AModel, {fsEmbeddedPile, fsCable3D}), 12);
  step.Floats["EP3TORS"] = ResultValues("EP3TORS", NodeRecordsOf(AModel, {fsEmbeddedPile, fsCable3D}), 1);
  step.Floats["RTOT_B3"] = ResultValues("RTOT_B3", NodeRecordsOf(AModel, {fsBeam, fsEmbeddedPile, fsCable3D}), 3);
  step.Floats["DRTOTB3"] = ResultValues("DRTOTB3", NodeRecordsOf(AModel, {fsBeam, fsEmbeddedPile, fsCable3D}), 3);
  step.Floats["GTFOR__"] = ResultValues("GTFOR__", CountOf(AModel, fsGeoGrid), 9);

  const std::uint64_t interfaceNodes = NodeRecordsOf(AModel, {fsInterface, fsDiscontinuity3D});
  const std::uint64_t interfacePoints = StressPointsOf(AModel, {fsInterface, fsDiscontinuity3D});
  step.Floats["FSINTFF"] = ResultValues("FSINTFF", interfaceNodes, 6);
  step.Floats["QINTNS_"] = ResultValues("QINTNS_", interfaceNodes, 3);
  step.Ints["IPLIHIS"] = ones(2 * interfacePoints, 1);
  for (const char* name : {"SIGIEX0", "WP_INTE", "SATEFFI", "SIGIN00", "SIGIS10", "SIGIS20"})
    step.Floats[name] = ResultValues(name, interfacePoints, 1);
  std::vector<std::int32_t>& plastic = step.Ints["PLASGPS"];
  plastic.resize(plastic.size() + interfacePoints, 3);

  const std::uint64_t anchors = CountOf(AModel, fsNodeToNodeAnchor);
  step.Floats["LINEFOR"] = ResultValues("LINEFOR", anchors, 1);
  const std::uint64_t fixed = CountOf(AModel, fsPointSupport);
  step.Floats["FSSUP1F"] = std::vector<double>(fixed, 250.0);
  phase.Floats["SPRIDIR"] = {};
  for (std::uint64_t i = 0; i < fixed; ++i) phase.Floats["SPRIDIR"].insert(phase.Floats["SPRIDIR"].end(), {0, 0, 1});
  phase.Floats["FIXANCH"] = {};
  for (std::uint64_t i = 0; i < fixed; ++i) phase.Floats["FIXANCH"].insert(phase.Floats["FIXANCH"].end(), {7, 12});
  phase.Floats["PRSTRFE"] = {};
  for (std::uint64_t i = 0; i < fixed; ++i) phase.Floats["PRSTRFE"].insert(phase.Floats["PRSTRFE"].end(), {1, 250});
  phase.Floats["PRSTRNN"] = {};
  for (std::uint64_t i = 0; i < anchors; ++i) phase.Floats["PRSTRNN"].insert(phase.Floats["PRSTRNN"].end(), {1, 80});
  phase.Floats["PRSTRCA"] = {1, 40};

  // A load of (1, 2, 3) at every point load and line load node.
  const auto loads = [](std::uint64_t ANodes) {
    std::vector<double> values;
    for (std::uint64_t i = 0; i < ANodes; ++i) values.insert(values.end(), {1.0, 2.0, 3.0});
    return values;
  };
  step.Floats["FSLOAD1"] = loads(NodeRecordsOf(AModel, {fsPointLoad}));
  step.Floats["FSLOAD3"] = loads(NodeRecordsOf(AModel, {fsLineLoad}));
  step.Floats["FSDLOAD"] = loads(NodeRecordsOf(AModel, {fsDistLoad}));
  if (step.Floats["FSDLOAD"].empty()) step.Floats.erase("FSDLOAD");
  // The water loads' nodes as the builder takes them: per load the count of
  // 6-node faces (negative), their node numbers, the count of 8-node faces (none).
  std::vector<std::int32_t> waterNodes;
  for (const TStructure* s : AModel.GetStructureTypeList(fsWDistLoad)) {
    waterNodes.push_back(-1);
    for (std::int32_t j = 0; j < s->Nodes().Count(); ++j) waterNodes.push_back(s->GetConnec(j));
    waterNodes.push_back(0);
  }
  if (!waterNodes.empty()) {
    step.Ints["FSEWPRC"] = waterNodes;
    step.Floats["FSEWPRS"] = ResultValues("FSEWPRS", NodeRecordsOf(AModel, {fsWDistLoad}), 3);
  }

  for (const auto& [name, type] :
       std::initializer_list<std::pair<const char*, TStructureType>>{{"UTOTPHP", fsPlate},
                                                                     {"UTOTPHN", fsNodeToNodeAnchor},
                                                                     {"UTOTPHG", fsGeoGrid},
                                                                     {"UTOTPHF", fsPointSupport},
                                                                     {"UTOTPHE", fsEmbeddedPile},
                                                                     {"UTOTPHC", fsCable3D},
                                                                     {"UTOTPHB", fsBeam}})
    if (const std::uint64_t n = NodeRecordsOf(AModel, {type}); n > 0) step.Floats[name] = ResultValues(name, n, 3);

  water.Floats["WELLSPR"] = {5.0, 2.5};
  step.Floats["WLL_DIS"] = {0.75};
  water.Ints["DRAINSA"] = {1};
  water.Floats["DRAINSH"] = {3.5};
  step.Floats["DRAINLD"] = {0.5};
  step.Floats["DRAINSD"] = {0.25};
  water.Ints["DRAINLA"] = {1};
  water.Floats["DRAINLH"] = {4.5};
  water.Floats["WESMASS"] = {1e30, 3.5};
}

}  // namespace qvx::test
