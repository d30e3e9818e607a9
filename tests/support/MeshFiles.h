// Mesh block files (.msh) and new-kernel meshes written from in-memory data
// models, so that a test can load them and compare with the model they came
// from.
//
// MeshFileOf takes a plane model as the fixtures build it (soil nodes and
// elements, plates, interfaces, discontinuities, fixities) and gives the blocks
// the mesh file loader reads, with the general-information counts they must be
// checked against; WriteMeshFile and WriteMeshInputFile write the pair of files
// the project loader finds (.msh and .inp). Blocks are kept by name in two maps,
// so that a test can remove one, change it or give it a wrong size.
//
// KernelMeshOf gives the new kernel's in-memory mesh of a model (3D or plane).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "loaders/BlockFile.h"
#include "model/GenInfo.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureInterface2D.h"
#include "tests/support/InputFiles.h"
#include "tools/sample_project/BlockFileContents.h"

namespace qvx::test {

struct TMeshFileContents {
  std::string Header = "Mesh file of the test fixtures";
  // The general information the blocks are checked against.
  std::int32_t NodeCount = 0;
  std::int32_t ElementCount = 0;
  std::int32_t NodesPerElement = 6;
  std::int32_t StressPointsPerElement = 3;
  std::int32_t InterfaceCount = 0;
  std::int32_t SideNodes = 3;
  // The interfaces' clusters (the array the structure builder holds, which
  // the input file hands over whole) and thicknesses.
  std::vector<std::int32_t> InterfaceClusters;
  std::vector<double> InterfaceThicknesses;
  std::map<std::string, std::vector<std::int32_t>> Ints;
  std::map<std::string, std::vector<double>> Floats;
};

namespace mesh_files {

inline std::vector<TStructure*> OfType(TDataModel& AModel, TStructureType AType) {
  std::vector<TStructure*> result;
  for (TStructure* s : AModel.StructureList())
    if (s->StructureType() == AType) result.push_back(s);
  return result;
}

// Per element its chain, then S node numbers per element.
inline void AddChainBlock(std::vector<std::int32_t>& ABlock, const std::vector<TStructure*>& AElements) {
  for (const TStructure* s : AElements) ABlock.push_back(s->ChainNo());
  for (const TStructure* s : AElements)
    for (int i = 0; i < s->Nodes().Count(); ++i) ABlock.push_back(s->Nodes().Items(i).ID());
}

// Per element node: the other-side node, then the node.
inline void AddNodePairs(std::vector<std::int32_t>& ABlock, const TStructure& AElement) {
  for (int i = 0; i < AElement.Nodes().Count(); ++i)
    ABlock.insert(ABlock.end(), {AElement.GetNodesW(i).ID(), AElement.Nodes().Items(i).ID()});
}

// The values of the list followed by x halves then y halves of the points.
inline void AddHalves(std::vector<double>& ABlock, const std::vector<TQvxPointRec>& APoints) {
  for (const TQvxPointRec& p : APoints) ABlock.push_back(p.X);
  for (const TQvxPointRec& p : APoints) ABlock.push_back(p.Y);
}

}  // namespace mesh_files

// The mesh file of a plane model: the soil elements cluster by cluster (the
// order in which the loader numbers them), the structures the mesh file holds.
inline TMeshFileContents MeshFileOf(TDataModel& AModel) {
  using namespace mesh_files;
  TMeshFileContents c;
  const TGenInfo& info = *AModel.GenInfo();
  c.NodesPerElement = info.NrNodesPerElement();
  c.StressPointsPerElement = info.NrStressPointsPerElement();
  c.SideNodes = c.NodesPerElement == 15 ? 5 : 3;
  c.NodeCount = AModel.Nodes().Count();

  auto& nodecoo = c.Floats["NODECOO"];
  for (const TNode node : AModel.Nodes()) nodecoo.insert(nodecoo.end(), {node.Coord().X, node.Coord().Y});
  auto& fixatio = c.Ints["FIXATIO"];
  for (int i = 0; i < AModel.FixationsX().Count(); ++i) fixatio.push_back(AModel.FixationsX()[i]);
  fixatio.push_back(-1);
  for (int i = 0; i < AModel.FixationsY().Count(); ++i) fixatio.push_back(AModel.FixationsY()[i]);

  auto& cluster = c.Ints["CLUSTER"];
  std::vector<std::int32_t> connectivity;
  for (TCluster* cl : AModel.Clusters()) {
    cluster.insert(cluster.end(),
                   {static_cast<std::int32_t>(cl->GetConnectivity().size()), cl->SoilElemList().Count()});
    connectivity.insert(connectivity.end(), cl->GetConnectivity().begin(), cl->GetConnectivity().end());
  }
  cluster.push_back(-1);
  cluster.insert(cluster.end(), connectivity.begin(), connectivity.end());
  auto& contour = c.Ints["CONTOUR"];
  for (int i = 0; i < AModel.Contour().Count(); ++i) contour.push_back(AModel.Contour()[i]);

  auto& soilI = c.Ints["SOILELM"];
  auto& soilR = c.Floats["SOILELM"];
  soilI.push_back(0);
  std::vector<TQvxPointRec> stressPoints;
  for (TCluster* cl : AModel.Clusters())
    for (const TSoilElem* e : cl->SoilElemList()) {
      for (int k = 0; k < e->NodeCount(); ++k) soilI.push_back(e->Node(k).ID());
      soilR.push_back(e->Det());
      for (int k = 0; k < c.StressPointsPerElement; ++k) stressPoints.push_back(e->GetStressPoint(k)->Coord());
      ++c.ElementCount;
    }
  // All x values, then all y values, the points of each element together.
  std::vector<double>& gpoints = c.Floats["GPOINTS"];
  AddHalves(gpoints, stressPoints);

  const auto interfaces = OfType(AModel, TStructureType::fsInterface);
  c.InterfaceCount = static_cast<std::int32_t>(interfaces.size());
  auto& intchai = c.Ints["INTCHAI"];
  auto& intface = c.Ints["INTFACE"];
  std::vector<TQvxPointRec> interfacePoints;
  for (TStructure* s : interfaces) {
    intchai.push_back(s->ChainNo());
    AddNodePairs(intface, *s);
    for (int k = 0; k < s->NrStressPoints(); ++k) interfacePoints.push_back(s->GetStressPoints(k)->Coord());
    auto& iface = dynamic_cast<TStructureInterface2D&>(*s);
    c.InterfaceThicknesses.push_back(iface.InterfVThickness());
    c.Floats["INTFACE"].push_back(iface.InterfVThickness());
  }
  // Two values per element that the loader does not read close the block.
  intface.insert(intface.end(), 2 * interfaces.size(), 0);
  c.InterfaceClusters = AModel.StructureBuilder().InterfaceClusters2D();
  if (!interfacePoints.empty()) AddHalves(c.Floats["INTFGPO"], interfacePoints);

  AddChainBlock(c.Ints["MINBEAM"], OfType(AModel, TStructureType::fsPlate2D));
  AddChainBlock(c.Ints["TEXTILE"], OfType(AModel, TStructureType::fsGeoGrid2D));
  c.Ints["NODANCH"];
  c.Ints["FIXANCH"];
  c.Ints["TRALOAD"] = {-1, 0, -1};
  c.Floats["TRALOAD"];
  c.Ints["NFORCES"] = {0, 0};
  c.Floats["NFORCES"];

  const auto discontinuities = OfType(AModel, TStructureType::fsDiscontinuity2D);
  if (!discontinuities.empty()) {
    for (TStructure* s : discontinuities) {
      c.Ints["DISCTCH"].push_back(s->ChainNo());
      AddNodePairs(c.Ints["DISCONT"], *s);
      c.Ints["DISCDIR"].push_back(dynamic_cast<TStructureDiscontinuity2D&>(*s).IsNegativeDiscontinuity() ? -1 : 1);
    }
  }
  return c;
}

inline void WriteMeshFile(const std::string& AFileName, const TMeshFileContents& AContents, bool ACompressed = false) {
  WriteBlockFile(AFileName, TBlockFileContents{AContents.Header, AContents.Ints, AContents.Floats}, ACompressed);
}

// The input file that goes with the mesh file: its counts, six- or fifteen-node
// plane-strain elements, the interfaces' clusters and thicknesses.
inline TInputFileContents InputFileFor(const TMeshFileContents& AContents) {
  TInputFileContents input;
  input.Counter = std::vector<std::int32_t>{
      AContents.ElementCount, AContents.NodeCount, AContents.InterfaceCount, AContents.NodeCount, 0, 0, 0};
  input.GeneralI = std::vector<std::int32_t>{AContents.NodesPerElement, 3, 0, AContents.StressPointsPerElement};
  input.Interfa = std::vector<std::int32_t>{static_cast<std::int32_t>(AContents.InterfaceClusters.size())};
  input.Interfa->insert(input.Interfa->end(), AContents.InterfaceClusters.begin(), AContents.InterfaceClusters.end());
  input.Intface = AContents.InterfaceThicknesses;
  if (AContents.InterfaceCount == 0) {
    input.Interfa.reset();
    input.Intface.reset();
  }
  return input;
}

// The counts the input file loader would set, straight into the model.
inline void SetMeshCounts(TDataModel& AModel, const TMeshFileContents& AContents) {
  TGenInfo& info = *AModel.GenInfo();
  info.SetNrNodes(AContents.NodeCount);
  info.SetNrSoilElements(AContents.ElementCount);
  info.SetNrNodesPerElement(AContents.NodesPerElement);
  info.SetNrStressPointsPerElement(AContents.StressPointsPerElement);
  info.SetNumIntEl(AContents.InterfaceCount);
  info.SetNrSideNodes(AContents.SideNodes);
}

// The kernel's mesh of a model: its nodes, its elements in list order with
// their stress points, its clusters with their elements' list positions.
inline TVistarMemoryMesh* KernelMeshOf(TDataModel& AModel) {
  TVistarMemoryMesh* mesh = TVistarMemoryMesh::Create();
  mesh->Nodes.reserve(static_cast<std::size_t>(AModel.Nodes().Count()));
  for (const TNode node : AModel.Nodes()) mesh->Nodes.push_back(node.Coord());
  TSoilElemList& elements = AModel.SoilElementList();
  mesh->Elements.resize(static_cast<std::size_t>(elements.Count()));
  for (int i = 0; i < elements.Count(); ++i) {
    const TSoilElem* e = elements[i];
    auto& element = mesh->Elements[static_cast<std::size_t>(i)];
    for (int k = 0; k < e->NodeCount(); ++k) element.Nodes.push_back(static_cast<std::uint64_t>(e->Node(k).ID() - 1));
    for (int k = 0; k < e->NrStressPoints(); ++k) element.StressPoints.push_back(e->GetStressPoint(k)->Coord());
  }
  for (TCluster* cl : AModel.Clusters()) {
    auto& cluster = mesh->Clusters.emplace_back();
    for (const TSoilElem* e : cl->SoilElemList())
      cluster.Elements.push_back(static_cast<std::uint64_t>(e->GlobalID().AsZeroBasedIndex()));
  }
  return mesh;
}

}  // namespace qvx::test
