// The mesh and frame files of a 3D project kept in block files.
//
// TZmsLoader reads the mesh file (.zms) into the data model after the general
// file (TZinLoader) has set the counts: the clusters and the soil element
// each of them holds, the mesh nodes, the soil elements with their nodes
// (connected over the task controller's threads), the fixities of a generated
// mesh, and the connectivity, chain numbers and local axes of every kind of
// structure, handed to the structure builder; the loads are built at once and,
// for a generated mesh, given their values. Every step is skipped once a
// problem is recorded, so what was read before it stays.
//
// TFsdLoader reads the frame file (.fsd): polylines of mesh-file nodes, each
// closed by a node number of 0 or less, into the data model's frames.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "loaders/BaseMeshLoader.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCluster;

class TZmsLoader : public TBaseMeshLoader {
public:
  using TBaseMeshLoader::TBaseMeshLoader;

protected:
  void DoLoad() override;
  // The node coordinates and the soil's connectivity, each as large as a list of
  // the model, are read part by part and never held whole.
  TCacheMode FileCacheMode() const override { return cmCacheOnDemand; }

private:
  // A run of consecutive soil elements (zero-based, up to End exclusive) in one cluster.
  struct TClusterRun {
    std::int64_t End = 0;
    TCluster* Cluster = nullptr;
  };

  void LoadClusters();
  void LoadNodes();
  void LoadSoilElements();
  void LoadFixities();
  void LoadBeams();
  void LoadPlates();
  void LoadGeoGrids();
  void LoadInterfaces();
  void LoadPointSupports();
  void LoadEmbeddedPiles();
  void LoadCables();
  void LoadAnchors();
  void LoadPointLoads();
  void LoadLineLoads();
  void LoadDistLoads();
  void LoadAddedMasses();
  void LoadWells();
  void LoadLineDrains();
  void LoadSurfaceDrains();
  void LoadDiscontinuities();

  // Sets the nodes of the soil elements from list position AFirst on (the
  // connectivity's elements, in order) in parallel, and tests and measures
  // each. False after a problem naming the first element with a node number
  // outside the node list.
  bool ProcessSoilParallel(TIntegerBlock& AConnectivity, std::int32_t ANodesPerElement, std::int32_t AFirst);
  // The cluster of zero-based soil element AIndex, null for a place no cluster
  // fills; ERangeError past the places the general information counts.
  TCluster* ClusterOfElement(std::int64_t AIndex, std::size_t& ARun) const;
  // Connectivity and chain numbers of a kind, then its local axes.
  template <class TSetConnectivity, class TSetChains, class TSetAxes>
  void LoadKind(const char* AConnectivity, const char* AChains, const char* AAxes, TSetConnectivity ASetConnectivity,
                TSetChains ASetChains, TSetAxes ASetAxes);
  // The load's connectivity, its kind built and marked, and for a generated mesh its values.
  template <class TSetConnectivity, class TBuild>
  void LoadLoads(const char* AConnectivity, const char* AValues, TStructureType AType,
                 TSetConnectivity ASetConnectivity, TBuild ABuild);
  void AssignLoadValues(TStructureType AType, const std::vector<double>& AValues);

  // The places of the soil elements (the general information's element count
  // plus one) shared out over the clusters in list order.
  std::vector<TClusterRun> FClusterBlock;
  std::int64_t FClusterBlockLength = 0;
};

class TFsdLoader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;

protected:
  void DoLoad() override;
};

}  // namespace qvx
