// The structure builder: turns the flat arrays the loaders read from a
// project's mesh, input and step files into structural elements appended to
// the data model's structure list. The data model owns one for the life of a
// loaded project. It is used in three ways:
//
// - The 3D kinds with local axes and chains (beams, plates, geogrids, 3D
//   interfaces, added masses, point supports, embedded piles and anchor grout
//   bodies, node-to-node anchors, 3D cables, 3D discontinuities, volume piles):
//   the loaders hand the arrays over through the setters, the data model calls
//   the build operations in one pass and then Clear.
// - The kinds of plane models and the drains and wells of 3D models read
//   straight from the mesh file: the arrays come as arguments and the kind is
//   built at once.
// - The loads, water loads, rigid bodies and connections of a calculation step:
//   rebuilt from the step's arrays every time a step is loaded.
//
// Run-length chain form (beams, plates, geogrids, added masses, 3D loads, 3D
// drains and wells): a sequence of chains, each a header holding the negated
// element count n followed by n times k node numbers (k nodes per element).
// Node numbers are one-based; 0 or a number beyond the node list gives a null
// node. Each kind is numbered on its own: ID counts the elements of the kind
// from 1 over all chains, LocalNumber from 1 within the chain, and ChainNo is
// the chain's number (from the chain-number array when it has an entry for the
// chain, else the one-based chain ordinal). Local-axes arrays hold nine values
// per element (axes 1, 2 and 3, each x, y, z) at the element's zero-based
// position over the whole kind.
//
// Bad arrays of beams, plates and geogrids are reported in an error box (the
// prompt service; headless it is logged) and that kind is not built. Arrays
// shorter than their headers or counts promise raise ERangeError ("Range check
// error"): nothing is read beyond an array.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "model/datamodel/SoilElements.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNode;
class TNodeList;
class TRigidBodyInfo;
class TStructure;
class TStructureConnection;
class TStructureList;

// An embedded pile, grout body or 3D cable as the mesh file gives it: three
// node numbers per element (elements in chain order) and the soil element of
// each element.
struct TMshEmbeddedStructure {
  std::vector<std::int32_t> Nodes;
  std::vector<TSoilElemGlobalID> SoilElem;
};
using TMshEmbeddedStructureArray = std::vector<TMshEmbeddedStructure>;

// Rigid-body number → the node numbers of the body.
using TRigidBodyNodeIds = std::map<std::int32_t, std::vector<std::int32_t>>;

class TStructureBuilder {
public:
  // ANDMEnabled: the project-database route of the data model that owns the
  // builder, kept for its life (a later change of the toggle ENABLE_NDM, for
  // a project opened on the other route, does not move this model's loads).
  TStructureBuilder(TNodeList& ANodes, TStructureList& AStructureList, bool ANDMEnabled)
      : FNodes(ANodes), FStructureList(AStructureList), FNDMEnabled(ANDMEnabled) {}
  TStructureBuilder(const TStructureBuilder&) = delete;
  TStructureBuilder& operator=(const TStructureBuilder&) = delete;

  TNodeList& Nodes() const { return FNodes; }
  TStructureList& StructureList() const { return FStructureList; }
  bool IsNDMEnabled() const { return FNDMEnabled; }

  // --- hand-over (each setter keeps a copy of the array) --------------------------------

  void SetPointSupports(std::span<const std::int32_t> A) { assign(FPointSupports, A); }
  void SetPointSupportChainNumbers(std::span<const std::int32_t> A) { assign(FPointSupportChainNumbers, A); }
  void SetBeams(std::span<const std::int32_t> A) { assign(FBeams, A); }
  void SetBeamChainNumbers(std::span<const std::int32_t> A) { assign(FBeamChainNumbers, A); }
  void SetBeamLocalAxes(std::span<const double> A) { assign(FBeamLocalAxes, A); }
  void SetPlates(std::span<const std::int32_t> A) { assign(FPlates, A); }
  void SetPlateChainNumbers(std::span<const std::int32_t> A) { assign(FPlateChainNumbers, A); }
  void SetPlateLocalAxes(std::span<const double> A) { assign(FPlateLocalAxes, A); }
  void SetGeoGrids(std::span<const std::int32_t> A) { assign(FGeoGrids, A); }
  void SetGeoGridChainNumbers(std::span<const std::int32_t> A) { assign(FGeoGridChainNumbers, A); }
  void SetGeoGridLocalAxes(std::span<const double> A) { assign(FGeoGridLocalAxes, A); }
  // Two node numbers per element node: the other-side node, then the node.
  void SetInterfaces(std::span<const std::int32_t> A) { assign(FInterfaceConn, A); }
  void SetInterfaceChainNumbers(std::span<const std::int32_t> A) { assign(FInterfaceChainNumbers, A); }
  void SetInterfaceVThickness(std::span<const double> A) { assign(FInterfaceElemVThicknes, A); }
  void SetInterfaceLocalAxes(std::span<const double> A) { assign(FInterfaceLocalAxes, A); }
  // The cluster of each 2D interface element, entry i for element i (the input
  // file's count before them is not part of it).
  void Set2dInterfaceClusters(std::span<const std::int32_t> A) { assign(FInterfaceClusters, A); }
  // Two values (angle, length) per fixed-end anchor of a plane model.
  void SetFixedAnchorData(std::span<const double> A) { assign(FFixedAnchorData, A); }
  const std::vector<double>& InterfaceVThickness() const { return FInterfaceElemVThicknes; }
  const std::vector<std::int32_t>& InterfaceClusters2D() const { return FInterfaceClusters; }
  const std::vector<double>& FixedAnchorData() const { return FFixedAnchorData; }
  void SetDistLoads(std::span<const std::int32_t> A) { assign(FDistLoads, A); }
  void SetLineLoads(std::span<const std::int32_t> A) { assign(FLineLoads, A); }
  void SetPointLoads(std::span<const std::int32_t> A) { assign(FPointLoads, A); }
  void SetWDistLoads(std::span<const std::int32_t> A) { assign(FWDistLoads, A); }
  void SetAddedMassNodesData(std::span<const std::int32_t> A) { assign(FAddedMassNodesData, A); }
  void SetAnchors(std::span<const TMshNodeToNodeAnchorConnectivities> A) { FMshAnchors.assign(A.begin(), A.end()); }
  // Embedded piles followed by one grout body per node-to-node anchor (unless SetNoGroutBodies).
  void SetEmbeddedPilesAndAnchorGroutBodies(std::span<const TMshEmbeddedStructure> A) {
    FMshEmbeddedPiles.assign(A.begin(), A.end());
  }
  void SetEmbeddedPileLocalAxes(std::span<const double> A) { assign(FEmbeddedPileLocalAxes, A); }
  void SetCableStructures(std::span<const TMshEmbeddedStructure> A) { FMshCableStructures.assign(A.begin(), A.end()); }
  void SetCableLocalAxes(std::span<const double> A) { assign(FCableLocalAxes, A); }
  // Twelve node numbers per element (six pairs: other-side node, then node), a
  // chain number per element (its length is the element count), nine axis values per element.
  void SetDiscontinuities3D(std::span<const std::int32_t> ANodeIndices, std::span<const std::int32_t> AElementToChain,
                            std::span<const double> AAxes);
  void SetNoGroutBodies(bool AValue) { FNoGroutBodies = AValue; }
  // Empties the volume-pile materials too: SetVolumePileMat follows.
  void SetVolumePiles(std::span<const TMshVolumePile> A);
  void SetVolumePileMat(std::span<const std::int32_t> A) { assign(FVolumePileMat, A); }

  // Empties the point supports, beams, plates, interfaces, added masses and 3D
  // discontinuities with their chain numbers and thicknesses, and the no-grout
  // flag; the other arrays stay until replaced.
  void Clear();
  void EmptyMshVolumePiles();
  // Drops the volume piles handed over for building.
  void ClearVolumePiles() { EmptyMshVolumePiles(); }

  // --- the 3D pass ---------------------------------------------------------------------------
  // Each answers whether the kind exists.

  // False, with "Unable to load beams." (plates, geogrids) in an error box, for
  // a bad array: a beam header of 0 or more, a positive plate or geogrid
  // header, node entries past the end, below 0 or above the node count.
  bool BuildBeams();
  bool BuildPlates();
  bool BuildGeoGrids();
  // ANrNodes nodes per element.
  bool BuildInterfaces(std::int32_t ANrNodes);
  // Removes the added masses first.
  bool BuildAddedMasses();
  bool BuildPointSupportElements();
  // True when embedded piles exist (records before the grout bodies).
  bool BuildEmbeddedPileAndAnchorGroutBodies();
  bool BuildAnchors();
  // A record whose node count is not three times its soil-element count is
  // reported in an error box and built as far as its nodes go.
  bool BuildCable3DStructure();
  bool BuildDiscontinuities3D();
  bool BuildVolumePiles();

  // Node 0 of a point support or fixed-end anchor, the node number of the first
  // entry of its three force lists, MP at the node; then its local system.
  // Other kinds are left alone.
  static void SetPointStructureNode(TStructure& AStructure, const TNode& ANode);

  // --- kinds read from the mesh file (N = ANodeCount nodes per element) --------------------

  bool Build2DPlate(std::int32_t ANodeCount, std::span<const std::int32_t> APlateChain,
                    std::span<const std::int32_t> APlateNodes);
  bool Build2DGeoTextile(std::int32_t ANodeCount, std::span<const std::int32_t> AGeoTextileChain,
                         std::span<const std::int32_t> AGeoTextileNodes);
  bool BuildDrains(std::int32_t ANodeCount, std::span<const std::int32_t> ADrainChain,
                   std::span<const std::int32_t> ADrainNodes);
  // Two values (x, y) per element node.
  bool Build2DPrescibedDispl(std::int32_t ANodeCount, std::span<const std::int32_t> APredChain,
                             std::span<const std::int32_t> APredNodes, std::span<const double> APredDir);
  bool BuildLineLoads2D(std::int32_t ANodeCount, std::span<const std::int32_t> ALoadChain,
                        std::span<const std::int32_t> ALoadNodes, std::span<const double> ALoadDir);
  // Existing point loads stay; nothing is built on the project-database route.
  bool BuildPointLoads2D(std::span<const std::int32_t> ALoadNodes, std::span<const double> ALoadDir);
  // Two node numbers per element node (other-side node, then node); a
  // thickness per element (the held thicknesses first); two stress-point
  // coordinates per element node.
  bool Build2DInterface(std::span<const std::int32_t> AInterfaceNodes, std::span<const std::int32_t> AChainArray,
                        std::span<const double> AInterfaceThickness, std::span<const double> AInterfaceSPCoord);
  // Two node numbers per element node: the node, then its soil-side node.
  bool BuildCables2D(std::int32_t ANrSideNodes, std::span<const std::int32_t> AChainIds,
                     std::span<const std::int32_t> ANodes);
  bool BuildEmbeddedBeams(std::int32_t ANrSideNodes, std::span<const std::int32_t> AChainIds,
                          std::span<const std::int32_t> ANodes);
  bool Build2DNodeToNodeAnchors(std::span<const std::int32_t> ANodeToNodes);
  // Builds only when the held anchor data has two values per node.
  bool Build2DFixedAnchors(std::span<const std::int32_t> AFixedNodes);
  bool Build2DAddedMasses(std::int32_t ANodesPerElementCount, std::span<const std::int32_t> ANodes,
                          std::span<const std::int32_t> AElementToChainArray);
  bool BuildWells(std::int32_t ANodeCount, std::span<const std::int32_t> AWells);
  // Numbered after the drains (wells) already in the list.
  bool BuildNewDrains(std::int32_t ANodeCount, std::int32_t AChainNr, std::span<const std::int32_t> ADrainNodes,
                      double AHead);
  bool BuildNewWells(std::int32_t ANodeCount, std::int32_t AChainNr, std::span<const std::int32_t> AWellNodes,
                     double AQWell, double AHead);
  // A direction code of -1 makes the element the negative side.
  void BuildDiscontinuities2D(std::span<const std::int32_t> ANodeIndices,
                              std::span<const std::int32_t> AElementToChainArray,
                              std::span<const std::int32_t> ADirections);
  bool Build3DLineDrains(std::span<const std::int32_t> ADrains3D, std::int32_t ANrSideNodes);
  bool Build3DWells(std::span<const std::int32_t> AWells3D, std::int32_t ANrSideNodes);
  bool Build3DSurfaceDrains(std::span<const std::int32_t> ADrains3D);

  // --- kinds of a calculation step (each removes its type first) ---------------------------

  bool BuildDistLoads();
  bool BuildLineLoads();
  // Nothing is built or removed on the project-database route.
  bool BuildPointLoads();
  bool BuildWDistLoads();
  bool BuildWaterLoads2D(std::int32_t ANodeCount, std::span<const std::int32_t> ALoadChain,
                         std::span<const std::int32_t> ALoadNodes, std::span<const double> ALoadForce);
  // AEntityMappings: pairs (chain number, rigid-body number). False, with no
  // rigid body left, when a pair names a body without nodes, configuration or result.
  bool BuildRigidBodies(const TRigidBodyNodeIds* ANodeIdsPerRigidBodies,
                        const std::vector<std::int32_t>* AEntityMappings, TRigidBodyInfo& ARigidBodyInfo);
  // Three entries per connection (kind, custom node, reference node); six
  // freedom codes and eighteen parameters per connection when given.
  bool BuildConnections(std::span<const std::int32_t> AConnectionData, std::span<const std::int32_t> AConnectionFreedom,
                        std::span<const double> AConnectionParameters);
  // Four entries per connection (custom node, custom plate, reference node, reference plate).
  bool BuildConnections2D(std::span<const std::int32_t> AConnectionData,
                          std::span<const std::int32_t> AConnectionFreedom,
                          std::span<const double> AConnectionParameters, std::span<const double> AConnectionRotations,
                          std::span<const double> AConnectionBendingMoments);
  // The structure list takes the connections over.
  bool BuildConnections(std::vector<std::unique_ptr<TStructureConnection>> AConnections);

private:
  template <class T>
  static void assign(std::vector<T>& AField, std::span<const T> AValues) {
    AField.assign(AValues.begin(), AValues.end());
  }
  TNode node(std::int32_t ANodeNumber) const;
  // The run-length array is well formed for k nodes per element.
  bool validChains(std::span<const std::int32_t> AChains, std::int32_t AK, bool AAllowEmptyChain) const;
  bool buildTriangleChains(TStructureType AType, std::span<const std::int32_t> AChains,
                           std::span<const std::int32_t> AChainNumbers, std::span<const double> ALocalAxes,
                           const char* AErrorText);
  bool build3DRunLength(std::span<const std::int32_t> AChains, std::int32_t AK, TStructureType AType);
  void buildFaceLoads(std::span<const std::int32_t> AChains, bool AWaterLoads);

  TNodeList& FNodes;
  TStructureList& FStructureList;
  const bool FNDMEnabled;
  std::vector<std::int32_t> FPointSupports;
  std::vector<std::int32_t> FPointSupportChainNumbers;
  std::vector<std::int32_t> FBeams;
  std::vector<std::int32_t> FBeamChainNumbers;
  std::vector<double> FBeamLocalAxes;
  std::vector<std::int32_t> FPlates;
  std::vector<std::int32_t> FPlateChainNumbers;
  std::vector<double> FPlateLocalAxes;
  std::vector<std::int32_t> FGeoGrids;
  std::vector<std::int32_t> FGeoGridChainNumbers;
  std::vector<double> FGeoGridLocalAxes;
  std::vector<std::int32_t> FInterfaceConn;
  std::vector<std::int32_t> FInterfaceChainNumbers;
  std::vector<double> FInterfaceElemVThicknes;
  std::vector<double> FInterfaceLocalAxes;
  std::vector<std::int32_t> FInterfaceClusters;
  std::vector<std::int32_t> FDiscontinuity3DNodeIndices;
  std::vector<std::int32_t> FDiscontinuity3DElementToChainArray;
  std::vector<double> FDiscontinuity3DAxes;
  TMshNodeToNodeAnchorArray FMshAnchors;
  std::vector<double> FFixedAnchorData;
  TMshEmbeddedStructureArray FMshEmbeddedPiles;
  std::vector<double> FEmbeddedPileLocalAxes;
  TMshEmbeddedStructureArray FMshCableStructures;
  std::vector<double> FCableLocalAxes;
  TMshVolumePileArray FMshVolumePiles;
  std::vector<std::int32_t> FVolumePileMat;
  std::vector<std::int32_t> FDistLoads;
  std::vector<std::int32_t> FLineLoads;
  std::vector<std::int32_t> FPointLoads;
  std::vector<std::int32_t> FWDistLoads;
  bool FNoGroutBodies = false;
  std::vector<std::int32_t> FAddedMassNodesData;
};

}  // namespace qvx
