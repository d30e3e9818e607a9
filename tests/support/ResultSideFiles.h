// The side files of a 3D project kept in block files, written from in-memory
// data models so that a test can load them and compare with the model they
// came from: the general file (.zin), the mesh file (.zms) and the frame file
// (.fsd); and the phase settings file (.SF4) and the parameter file of
// user-defined soil models (.udsmoutput).
//
// Blocks are kept by name in two maps (integer and float blocks may share a
// name), so that a test can drop one, change it or give it a wrong size before
// writing. ZmsFileOf takes a 3D model as the fixtures build it (the two
// tetrahedra with their structures, the box of any size) whose soil elements
// lie cluster by cluster in list order; it writes every node, the soil
// elements, the plates, interfaces, node-to-node anchors, 3D discontinuities,
// point and line loads. The mesh file keeps no anchor grout bodies, water
// loads or rigid bodies: those are not written.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "loaders/BlockFile.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tools/sample_project/BlockFileContents.h"

namespace qvx::test {

using namespace qvx::sample;

// The general file of a 3D model: its element and node counts, ten-node
// elements with their stress points, three side nodes, the unit weight of water 10.
inline TBlockFileContents ZinFileOf(TDataModel& AModel) {
  TBlockFileContents c;
  const TGenInfo& info = *AModel.GenInfo();
  std::int32_t interfaces = 0;
  for (const TStructure* s : AModel.StructureList()) interfaces += s->StructureType() == TStructureType::fsInterface;
  c.Ints["COUNTER"] = {
      AModel.SoilElementList().Count(), AModel.Nodes().Count(), 0, AModel.Nodes().Count(), interfaces, 0, 0};
  c.Ints["GENERAL"] = {info.NrNodesPerElement(), 3, 0, info.NrStressPointsPerElement()};
  c.Floats["GENERAL"] = {0.0, 10.0};
  c.Floats["GRAVITY"] = {9.81};
  return c;
}

namespace result_side_files {

inline std::vector<const TStructure*> OfType(TDataModel& AModel, TStructureType AType) {
  std::vector<const TStructure*> result;
  for (const TStructure* s : AModel.StructureList())
    if (s->StructureType() == AType) result.push_back(s);
  return result;
}

// Run-length chains: per chain the negated element count, then the elements' nodes.
inline void AddRunLengthChains(std::vector<std::int32_t>& ABlock, std::vector<std::int32_t>* AChainNumbers,
                               const std::vector<const TStructure*>& AElements) {
  for (std::size_t i = 0; i < AElements.size();) {
    std::size_t j = i;
    while (j < AElements.size() && AElements[j]->ChainNo() == AElements[i]->ChainNo()) ++j;
    ABlock.push_back(-static_cast<std::int32_t>(j - i));
    if (AChainNumbers) AChainNumbers->push_back(AElements[i]->ChainNo());
    for (std::size_t e = i; e < j; ++e)
      for (int k = 0; k < AElements[e]->Nodes().Count(); ++k) ABlock.push_back(AElements[e]->Nodes().Items(k).ID());
    i = j;
  }
}

// Per element node: the other-side node, then the node.
inline void AddNodePairs(std::vector<std::int32_t>& ABlock, const TStructure& AElement) {
  for (int i = 0; i < AElement.Nodes().Count(); ++i)
    ABlock.insert(ABlock.end(), {AElement.GetNodesW(i).ID(), AElement.Nodes().Items(i).ID()});
}

}  // namespace result_side_files

// The mesh file of a 3D model (see above). Point loads are single nodes, line
// loads run-length chains of their elements.
inline TBlockFileContents ZmsFileOf(TDataModel& AModel) {
  using namespace result_side_files;
  using enum TStructureType;
  TBlockFileContents c;
  auto& clustel = c.Ints["CLUSTEL"];
  for (const TCluster* cluster : AModel.Clusters()) clustel.push_back(cluster->SoilElemList().Count());
  auto& nodecoo = c.Floats["NODECOO"];
  nodecoo.reserve(3 * static_cast<std::size_t>(AModel.Nodes().Count()));
  for (const TNode node : AModel.Nodes())
    nodecoo.insert(nodecoo.end(), {node.Coord().X, node.Coord().Y, node.Coord().Z});
  auto& soil = c.Ints["FSSOILC"];
  soil.reserve(static_cast<std::size_t>(AModel.SoilElementList().Count()) * 10);
  for (const TSoilElem* e : AModel.SoilElementList())
    for (int k = 0; k < e->NodeCount(); ++k) soil.push_back(e->Node(k).ID());

  if (const auto plates = OfType(AModel, fsPlate); !plates.empty())
    AddRunLengthChains(c.Ints["FSPLATC"], &c.Ints["FSPLATN"], plates);
  if (const auto interfaces = OfType(AModel, fsInterface); !interfaces.empty())
    for (const TStructure* s : interfaces) {
      AddNodePairs(c.Ints["FSINTFA"], *s);
      c.Ints["FSINTFN"].push_back(s->ChainNo());
    }
  for (const TStructure* s : OfType(AModel, fsNodeToNodeAnchor))
    c.Ints["NODANCH"].insert(c.Ints["NODANCH"].end(), {s->Nodes().Items(0).ID(), s->Nodes().Items(1).ID()});
  if (const auto discontinuities = OfType(AModel, fsDiscontinuity3D); !discontinuities.empty())
    for (const TStructure* s : discontinuities) {
      c.Ints["DISCTCH"].push_back(s->ChainNo());
      AddNodePairs(c.Ints["DISCONT"], *s);
      c.Floats["LOCALCD"].insert(c.Floats["LOCALCD"].end(), 9, 0.0);
    }
  for (const TStructure* s : OfType(AModel, fsPointLoad)) c.Ints["FSLOA1C"].push_back(s->Nodes().Items(0).ID());
  if (const auto lines = OfType(AModel, fsLineLoad); !lines.empty())
    AddRunLengthChains(c.Ints["FSLOA3C"], nullptr, lines);
  return c;
}

// The frame file of polylines through mesh nodes: the numbers of each frame,
// each frame closed by 0, and the coordinates of the nodes.
inline TBlockFileContents FsdFileOf(TDataModel& AModel, const std::vector<std::vector<std::int32_t>>& AFrames) {
  TBlockFileContents c;
  auto& general = c.Ints["GENERAL"];
  for (const auto& frame : AFrames) {
    general.insert(general.end(), frame.begin(), frame.end());
    general.push_back(0);
  }
  auto& nodecoo = c.Floats["NODECOO"];
  for (const TNode node : AModel.Nodes())
    nodecoo.insert(nodecoo.end(), {node.Coord().X, node.Coord().Y, node.Coord().Z});
  return c;
}

// A phase settings file as the kernel writes it: 12 steps, iteration control
// (maximum 60 iterations, arc-length control on, 6 to 15 desired), the Pardiso
// solver on 4 processors, the switches (updated water pressures, ignored
// undrained behaviour, at most 250 steps, ignored suction, ignored undrained
// behaviour of activated clusters), relaxation 1.2 and tolerated error 0.01,
// 5 dynamic sub-steps.
inline TBlockFileContents PhaseSettingsFile() {
  TBlockFileContents c;
  c.Ints["CALSTEP"] = {1, 0, 0, 12};
  c.Ints["CALCTRL"] = {60, 1, 0, 0, 0, 6, 15};
  c.Ints["SOLVERS"] = {1, 4};
  std::vector<std::int32_t> deform(30, 0);
  deform[5] = 1;
  deform[6] = 1;
  deform[9] = -250;
  deform[23] = 1;
  deform[28] = 1;
  c.Ints["DEFORM_"] = deform;
  c.Floats["DEFORM_"] = {1.2, 0.01};
  std::vector<std::int32_t> dynamic(15, 0);
  dynamic[0] = 5;
  c.Ints["DYNAMIC"] = dynamic;
  return c;
}

// The parameter file of user-defined soil models: the bytes as given.
inline void WriteUdsmParameterFile(const std::string& AFileName, const std::string& ABytes) {
  std::ofstream(AFileName, std::ios::binary) << ABytes;
}

}  // namespace qvx::test
