// The structure kinds a 2D step can hold, added to the triangle strip (which
// has two plates, two interfaces, a discontinuity and a connection), and the
// structure and load blocks of its step, phase and groundwater files, so that
// a test or fuzz target loads every 2D structure reader over them.
//
// Values come from ResultValues (StepResultFiles.h): distinct per block and item.
//
//   BuildTriangleStripModel(model);
//   AddStructureKinds2D(model);             // before the files are made
//   AddStructureBlocks2D(step, phase, water, model);
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBuilder.h"
#include "tests/support/StepResultFiles2D.h"

namespace qvx::test {

// Adds to the strip: a node-to-node anchor from node 1 at (0, 0) to a node of
// its own at (3, 4); point loads on nodes 1 and 2; a line load, a geogrid, a
// 2D cable and an embedded pile row along nodes 1, 2, 3 (chain 1); wells of
// chains 1 and 2; a fixed-end anchor on node 5; added masses of chains 1 and
// 2. Every new structure has its force records; the type lists are filled.
inline void AddStructureKinds2D(TDataModel& AModel) {
  const TNode far = AModel.Nodes().Add(3.0, 4.0, 0.0);
  TStructureBuilder& builder = AModel.StructureBuilder();
  const std::vector<std::int32_t> chain = {1};
  const std::vector<std::int32_t> line = {1, 2, 3};
  const std::vector<std::int32_t> pairs = {1, 1, 2, 2, 3, 3};
  builder.Build2DNodeToNodeAnchors(std::vector<std::int32_t>{1, far.ID()});
  builder.BuildPointLoads2D(std::vector<std::int32_t>{1, 2}, std::vector<double>{0.0, -1.0, 0.0, -1.0});
  builder.BuildLineLoads2D(3, chain, line, std::vector<double>(6, 0.0));
  for (std::int32_t c = 1; c <= 2; ++c) builder.BuildNewWells(3, c, line, 0.0, 0.0);
  builder.SetFixedAnchorData(std::vector<double>{0.0, 1.0});
  builder.Build2DFixedAnchors(std::vector<std::int32_t>{5});
  builder.Build2DGeoTextile(3, chain, line);
  builder.BuildCables2D(3, chain, pairs);
  builder.BuildEmbeddedBeams(3, chain, pairs);
  for (std::int32_t c = 1; c <= 2; ++c) {
    auto mass = std::make_unique<TStructureAddedMass2D>(c, 3);
    mass->SetChainNo(c);
    AModel.StructureList().Add(std::move(mass));
  }
  using enum TStructureType;
  for (TStructure* s : AModel.StructureList()) {
    const TStructureType type = s->StructureType();
    if (s->Forces().Count() == 0 && type != fsHingePoint && type != fsRigidBody) s->CreateForces();
  }
  AModel.FillStructureTypeList();
}

// Every structure and load block of the 2D readers, sized for the model (S = NrSideNodes).
inline void AddStructureBlocks2D(TBlockFile2DContents& AStep, TBlockFile2DContents& APhase,
                                 TBlockFile2DContents& AWater, TDataModel& AModel) {
  using enum TStructureType;
  const auto count = [&](TStructureType AType) {
    return static_cast<std::uint64_t>(AModel.GetStructureTypeList(AType).Count());
  };
  const auto s = static_cast<std::uint64_t>(AModel.GenInfo()->NrSideNodes());
  const std::uint64_t plates = count(fsPlate2D) * s, grids = count(fsGeoGrid2D) * s;
  const std::uint64_t rows = (count(fsEmbeddedPileRow) + count(fsCable2D)) * s;
  const std::uint64_t sides = (count(fsInterface) + count(fsDiscontinuity2D)) * s;
  const std::uint64_t anchors = count(fsNodeToNodeAnchor), fixed = count(fsFixedAnchor);
  auto& f = AStep.Blocks.Floats;
  auto& i = AStep.Blocks.Ints;
  for (const char* name : {"BEAMFST"}) f[name] = ResultValues(name, plates, 3);
  f["HOOP_BM"] = ResultValues("HOOP_BM", plates, 1);
  f["BMFORMX"] = ResultValues("BMFORMX", plates, 8);
  f["ROTTOT_"] = ResultValues("ROTTOT_", plates, 1);
  f["DROTTOT"] = ResultValues("DROTTOT", plates, 1);
  f["THPL__T"] = ResultValues("THPL__T", plates, 1);
  f["LINEFOR"] = ResultValues("LINEFOR", anchors, 4);
  f["FLFORMX"] = ResultValues("FLFORMX", anchors, 2);
  f["THNN__T"] = ResultValues("THNN__T", anchors, 2);
  i["NODANCH"] = std::vector<std::int32_t>(2 * anchors, 1);
  f["EPRROT_"] = ResultValues("EPRROT_", rows, 1);
  f["EPILSIG"] = ResultValues("EPILSIG", rows, 2);
  f["EPILFOR"] = ResultValues("EPILFOR", rows, 12);
  f["EMBTMAX"] = ResultValues("EMBTMAX", rows, 1);
  f["GEOTEXF"] = ResultValues("GEOTEXF", grids, 2);
  f["GTFORMX"] = ResultValues("GTFORMX", grids, 4);
  f["THTX__T"] = ResultValues("THTX__T", grids, 1);
  i["FIXANCH"] = std::vector<std::int32_t>(fixed, 5);
  f["ANCHRFO"] = ResultValues("ANCHRFO", fixed, 1);
  f["ANFORMX"] = ResultValues("ANFORMX", fixed, 2);
  f["INTSTPR"] = ResultValues("INTSTPR", sides, 3);
  f["SATEFFI"] = ResultValues("SATEFFI", sides, 1);
  f["WP_INTE"] = ResultValues("WP_INTE", sides, 1);
  f["QINTNS_"] = ResultValues("QINTNS_", sides, 2);
  i["IPLIHIS"] = std::vector<std::int32_t>(2 * sides, 1);
  f["WLL_DIS"] = ResultValues("WLL_DIS", 2, 1);
  f["CONTRAC"] = {0.1, 0.2};
  i["NFORCES"] = {0, 0, 1, 2};
  f["APLOAD1"] = ResultValues("APLOAD1", 2 * count(fsPointLoad), 1);
  f["APLOAD3"] = ResultValues("APLOAD3", count(fsLineLoad) * s, 2);
  i["BFORCES"] = {1, 2};
  f["BFORCES"] = ResultValues("BFORCES", 2, 2);
  i["BOUNDWP"] = {1, 2, 3};
  f["BOUNDWP"] = ResultValues("BOUNDWP", 3, 1);
  for (const auto& [name, values] :
       std::vector<std::pair<const char*, std::vector<double>>>{{"FIXEDAN", ResultValues("FIXEDAN", fixed, 2)},
                                                                {"PRESTRE", ResultValues("PRESTRE", 3, 1)},
                                                                {"DISPLA2", {1.0, 0.01, 0.0, 2.0, 0.0, -0.02}}})
    APhase.Blocks.Floats[name] = values;
  // Chains: a fixed-end anchor, a node-to-node anchor, a cable.
  APhase.Blocks.Ints["PRESTRE"] = {1, 0, 1};
  AWater.Blocks.Floats["WESMASS"] = {1e30, 1e30, 2.0, 1e30};
  AWater.Blocks.Ints["PRBNDWP"] = {0, -1, 1, 2, 3};
  AWater.Blocks.Floats["PRBNDWP"] = ResultValues("PRBNDWP", 3, 1);
}

}  // namespace qvx::test
