// TMshLoader: fills the mesh part of the data model of a calculated project,
// either from the mesh block file (.msh) or from the new calculation kernel's
// mesh attached to the model.
//
// The file route (Load) reads the soil nodes (x, y; z = 0), node fixities and
// input nodes, clusters with their connectivity, the outer contour, the soil
// elements with their determinants and stress points, the contraction nodes
// and every structure the kernel wrote (interfaces, plates, tunnels,
// geotextiles, anchors, point and line loads, added masses, prescribed
// displacements, embedded beams, drains, wells, discontinuities, cables),
// checking block sizes against the general information that the input file
// loader filled. A header whose seventh character is "7" selects the short
// layout: nodes, clusters, soil elements and interfaces only. Problems are
// messages ("Unable to find MSH.NODECOOR", "Wrong size of MSH.SOILELMI"); the
// first stops the later steps, and what was read before stays.
//
// The kernel route (LoadTessikMesh) takes clusters, nodes, soil elements,
// stress points and material points from the model's IMesh; it builds no
// structures, records no messages and lets a failed call of the interface
// raise.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "loaders/BaseMeshLoader.h"

namespace qvx {

class TMshLoader : public TBaseMeshLoader {
public:
  using TBaseMeshLoader::TBaseMeshLoader;

  // Nothing unless the model has a kernel mesh attached.
  void LoadTessikMesh();

protected:
  void DoLoad() override;

private:
  void LoadNodes();
  void LoadFixities();
  void LoadFixitiesFromDisplacements();
  void LoadClusters();
  void LoadContour();
  void LoadSoilElements();
  void LoadStressPoints();
  void LoadInterfaces();
  void LoadPlates();
  void LoadTunnels();
  void LoadGeoTextiles();
  void LoadAnchors();
  void LoadLoads();
  void LoadAddedMasses();
  void LoadPrescribedDisplacements();
  void LoadEmbeddedBeams();
  void LoadDrains();
  void LoadWells();
  void LoadNewDrains();
  void LoadNewWells();
  void Load3DLineDrains();
  void Load3DWells();
  void LoadDiscontinuities();
  void LoadCables();

  void LoadTessikClusters();
  void LoadTessikNodes();
  void LoadTessikSoilElements();
  void LoadTessikStressPoints();
  void LoadTessikMaterialPoints();

  // The step may read the file: no error yet and no kernel mesh.
  bool MayRead() const;
  // ... and structures are read.
  bool MayReadStructures() const;
  // A block of n chain numbers followed by n × S node numbers: false after
  // "Wrong size of <label>" when its count is not a multiple of S + 1.
  bool SplitChainBlock(TIntegerBlock& ABlock, const std::string& ALabel, std::vector<std::int32_t>& AChains,
                       std::vector<std::int32_t>& ANodes);
  // A block of 2 × S node numbers per element with its chain block of one
  // number per element (embedded beams, cables).
  bool ReadElementAndChainBlocks(const std::string& AElementName, const std::string& AChainName,
                                 const std::string& AElementLabel, const std::string& AChainLabel,
                                 std::vector<std::int32_t>& ANodes, std::vector<std::int32_t>& AChains);
  // The drains or wells of the index and node blocks, one structure per index
  // entry; ABuild(node count, chain number, nodes).
  template <class TBuild>
  void LoadIndexedStructures(const std::string& AIndexName, const std::string& ANodeName, const std::string& ALabel,
                             TBuild ABuild);
};

}  // namespace qvx
