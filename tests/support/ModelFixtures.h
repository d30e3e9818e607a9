// The shared model builder of the tests and benchmarks: the canonical small
// models and a box mesh of any size, built in memory through the operations
// the loaders use (nodes, elements with their nodes, determinants, filter test
// and stress points), either as a bare soil mesh (TSoilMesh) or as a whole
// data model filled through its loader operations (AddCluster,
// AnticipateSoilElementCount, CreateNewSoilElement with smart placement,
// InitializeSoilElements, InitializeStressPoints).
//
// - Two 10-node tetrahedra sharing a face: 14 nodes, two clusters with a
//   material each, the shared face linked as the neighbour on both sides.
// - A strip of six-node triangles in the XY plane, two clusters.
// - A box of NX × NY × NZ unit cells, each cut into six 10-node tetrahedra
//   along its main diagonal (a conforming mesh of (2NX+1)(2NY+1)(2NZ+1) nodes).
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElem2D.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/FakeMaterials.h"

namespace qvx::test {

// A soil mesh as a data model holds one.
struct TSoilMesh {
  TNodeList Nodes;
  TStressPointList StressPoints;
  TSoilElemList Elements{true};
  std::vector<std::unique_ptr<TCluster>> Clusters;
  TFakeMaterialList Materials;
  TFakeMaterialXList MaterialsX;

  // A cluster numbered Count + 1 (ID the same) with a classic and a framework
  // material of that name and colour.
  TCluster& AddCluster(const std::string& AMaterialName, std::int32_t AColor);
};

// The corners of the first tetrahedron are (0, 0, 0), (1, 0, 0), (0, 1, 0),
// (0, 0, 1) (nodes 1 to 4); the second adds the corner (1, 1, 1) (node 5) on
// the other side of their shared face, which is side 11 of both. Mid-edge nodes
// lie on the edge midpoints.
void BuildTwoTetrahedra(TSoilMesh& AMesh);

// ACount triangles over the cells [i, i + 1] × [0, 1], two per cell, numbered
// from 1 along x; the first half in cluster 1, the rest in cluster 2. Stress
// points are placed where the shape functions put them.
void BuildTriangleStrip(TSoilMesh& AMesh, std::int32_t ACount = 4);

struct TBoxSize {
  std::int32_t NX = 1;
  std::int32_t NY = 1;
  std::int32_t NZ = 1;

  std::int64_t ElementCount() const { return 6ll * NX * NY * NZ; }
  std::int64_t NodeCount() const { return (2ll * NX + 1) * (2ll * NY + 1) * (2ll * NZ + 1); }
};

// The box: nodes numbered x fastest on the grid of half cells, elements cell by
// cell (x fastest), each with its determinant, filter test and four stress points.
void BuildBoxMesh(TSoilMesh& AMesh, TBoxSize ASize);

// Single elements on nodes of their own (appended to the mesh's nodes), in the
// element's node order, numbered Count + 1 and made as the builders make them.
// The straight tetrahedron gets its mid-edge nodes on the edge midpoints.
TSoilElem3DTetra& AddTetra(TSoilMesh& AMesh, const std::array<TQvxPointRec, 10>& ANodes);
TSoilElem3DTetra& AddStraightTetra(TSoilMesh& AMesh, const std::array<TQvxPointRec, 4>& ACorners);
TSoilElem2D6Node& AddTriangle6(TSoilMesh& AMesh, const std::array<TQvxPointRec, 6>& ANodes);
// A straight 10-node tetrahedron in ACluster (may be null) that shares the
// mesh's nodes where they lie exactly at its node positions.
TSoilElem3DTetra& AddStraightTetraOnMeshNodes(TSoilMesh& AMesh, const std::array<TQvxPointRec, 4>& ACorners,
                                              TCluster* ACluster);
// A straight 15-node triangle: its nodes where the local node positions fall.
TSoilElem2D15Node& AddStraightTriangle15(TSoilMesh& AMesh, const std::array<TQvxPointRec, 3>& ACorners);
// The nodes of a straight 10-node tetrahedron: the corners, then the edge midpoints.
std::array<TQvxPointRec, 10> StraightTetraNodes(const std::array<TQvxPointRec, 4>& ACorners);

// The points of the straight triangle A, B, C as the nodes of a 6-node triangle:
// numbered corners first (A, B, C, then the middles of the edges A-B, B-C and
// C-A), or in contour order (corner, middle, corner, middle, corner, middle).
std::array<TQvxPointRec, 6> CornersFirstTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
std::array<TQvxPointRec, 6> ContourTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);

// Gives AStructure nodes at the points, in order (new nodes appended to ANodes);
// a structure holds as many nodes as points afterwards.
void SetStructureNodes(TNodeList& ANodes, TStructure& AStructure, std::span<const TQvxPointRec> APoints);
inline void SetStructureNodes(TNodeList& ANodes, TStructure& AStructure, std::initializer_list<TQvxPointRec> APoints) {
  SetStructureNodes(ANodes, AStructure, std::span<const TQvxPointRec>(APoints.begin(), APoints.size()));
}

// --- data models ---------------------------------------------------------------------------

// The result groups of those numbers.
inline TResultGroupSet ResultGroupSetOf(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (const int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

// The materials the data models get (in the list in use, by the toggle
// USE_LEGACY_MATERIALS): soil materials "Sand" (1) and "Clay" (2).
inline constexpr std::int32_t SandColor = 0x3C8CC8;
inline constexpr std::int32_t ClayColor = 0x5A7896;

// A new, empty data model on the default storage units, without phases, its
// presentation units those of a project that states none.
std::unique_ptr<TDataModel> CreateDataModel();

// The two tetrahedra as a 3D model: the loader meets three elements, the
// second of them collapsed (filtered) in the first cluster, so that after
// InitializeSoilElements the tetrahedra carry the numbers 1 (cluster 1, "Sand",
// active) and 2 (cluster 2, "Clay", inactive). Structures, made by the model's
// structure builder from arrays as the loaders hand them over (the 3D pass,
// then the step's loads and rigid bodies), in list order as the builder leaves
// them (post-processing not run):
// - a plate (ID 1, chain 1, material 1) on the shared face, on six nodes of
//   its own (nodes 15 to 20) in contour order: (1, 0, 0), (0.5, 0.5, 0),
//   (0, 1, 0), (0, 0.5, 0.5), (0, 0, 1), (0.5, 0, 0.5);
// - two 6-node interfaces (IDs 1, 2) on the shared face, one on each side of
//   the plate: their nodes are the mesh's face nodes (the mesh stays
//   conforming), numbered corners first from (1, 0, 0), the first turning as
//   the first tetrahedron's face, the second the other way round; their
//   other-side nodes are the plate's nodes at the same places (doubled nodes);
// - an anchor grout body (ID 1, chain 1) of one element on the mesh nodes from
//   (0, 0, 1) to (0, 0, 0), then a node-to-node anchor (ID 1, chain 1) from the
//   plate's node at (1, 0, 0) to the mesh node at (0, 0, 1);
// - a 3D discontinuity (ID 1) on the shared face, turning as the first
//   interface, with six other-side nodes of its own;
// - a point load (ID 1) at (1, 1, 1); a 3-node line load (ID 1) from (0, 0, 0)
//   to (1, 0, 0);
// - a 6-node water load (ID 1) on the first tetrahedron's bottom face, in
//   contour order from (0, 0, 0) over (1, 0, 0); the face's nodes are fixed in
//   z (FixationsZ), those at x = 0 in x and those at y = 0 in y;
// - a rigid body (ID 0, chain 1) of the second tetrahedron's ten nodes, with
//   one configuration and one result in the model's rigid-body information,
//   which knows the second tetrahedron, the point load and the body as rigid.
void BuildTwoTetrahedraModel(TDataModel& AModel);
// The two tetrahedra's soil (as in BuildTwoTetrahedraModel, every node of a
// soil element marked a soil node) with structures for picking and selecting,
// made by the structure builder and in its list order, GlobalIDs their
// positions (the structure-type lists filled) and curved groups built:
// - a beam (ID 1, chain 1) from the mesh node (0, 0, 0) down to (0, 0, -1);
// - plates of chain 1 (IDs 1 to 3) on the first tetrahedron's three faces
//   through (0, 0, 0), which they all share: z = 0, y = 0, x = 0, in that
//   order; and a plate of chain 2 (ID 4) on the second tetrahedron's face
//   (1, 1, 1), (0, 1, 0), (0, 0, 1); all on mesh nodes, in contour order;
// - an interface (ID 1, chain 1) on the second tetrahedron's face (1, 1, 1),
//   (1, 0, 0), (0, 1, 0), corners first, whose other-side nodes are nodes of
//   their own at the same places;
// - an anchor grout body (ID 1, chain 1) from (0, 0, 1) along the mesh edge to
//   (0, 1, 0), then a node-to-node anchor (ID 1, chain 1) from (0, 0, 1) up to
//   a node of its own at (0, 0, 2);
// - two rigid bodies, 0 (chain 1) on the interface's other-side corners and 1
//   (chain 2) on the other-side corner at (1, 1, 1) and the middles of its two
//   sides: both hold the node linked to the interface's node at (1, 1, 1).
void BuildSelectionModel(TDataModel& AModel);
// ACellsX × ACellsY unit cells in the plane z = 0, each two 6-node plates in
// contour order on a shared grid of half cells (plates numbered from 1 cell by
// cell, x fastest; one chain per row of cells); no soil. The structure-type
// lists are filled.
void BuildPlateGridModel(TDataModel& AModel, std::int32_t ACellsX, std::int32_t ACellsY);
// A 2D line of AElements plates of ASideNodes nodes (2 AElements + 1 nodes
// 0.5 apart along x, each plate sharing its end nodes) and an interface of the
// same nodes under each plate, all of chain 1, with their force records; no
// soil. The structure-type lists, the side-node and the node counts are set.
void BuildPlateInterfaceLine2D(TDataModel& AModel, std::int32_t AElements, std::int32_t ASideNodes);
// The strip of ACount triangles as a plane-strain model in two clusters (1
// "Sand", 2 "Clay"), all active. Structures, made by the model's structure
// builder from the mesh file's and the step's arrays, in list order
// (post-processing not run):
// - a 3-node plate (ID 1, chain 1) along the bottom of the first cell, from
//   (0, 0) to (1, 0), on mesh nodes;
// - a 3-node plate (ID 2, chain 2) on nodes of its own from (1, 0) to (1, 1),
//   between the first two cells;
// - two 3-node interfaces (IDs 1, 2; clusters 1, 2), one on each side of that
//   plate: the mesh nodes at x = 1, running up for the first cell and down for
//   the second, the plate's nodes their other side;
// - a positive 3-node discontinuity (ID 1) along the first cell's diagonal from
//   (0, 0) to (1, 1), with other-side nodes of its own;
// - a plate-to-plate connection (chain 1) joining the bottom plate (reference,
//   its node at (1, 0)) to the other plate (custom, its first node).
// Each cluster's border, as the mesh file hands it over, is the closed loop of
// the node numbers along its outer element sides (corner, middle, corner, ...,
// back to the first), counter-clockwise from its lowest left corner.
void BuildTriangleStripModel(TDataModel& AModel, std::int32_t ACount = 4);
// What else the strip model may be.
struct TStripModelOptions {
  std::int32_t Count = 4;
  TAnalysisType Analysis = TAnalysisType::atPlaneStrain;
  // A third cluster without soil (ID 3, no material) over the first cell:
  // two triangles on [0, 1] × [1, 2], numbered after the strip's, on nodes of
  // their own above y = 1 and the strip's along it.
  bool WithSoillessCluster = false;
  bool WithStructures = true;
  // Also (all on mesh nodes, the side nodes 3, the structure-type lists filled):
  // - a point load (ID 1) at the top right corner (0, -10 in the mesh file);
  // - a 3-node line load (ID 1) along the top of the first cell from (0, 1) to (1, 1);
  // - a 3-node prescribed displacement (ID 1) along the bottom of the second
  //   cell from (1, 0) to (2, 0), its mesh-file x no number (free);
  // - a 3-node water load (ID 1) along the top of the second cell, from (2, 1) to (1, 1);
  // - fixities in x on the left side (x = 0), in y along the bottom, in rotation at (0, 0);
  // - a closed boundary on the left side and a seepage boundary on the right
  //   side (one element side each, bottom up);
  // - the four corners as input nodes, counter-clockwise from (0, 0).
  // The strip needs at least two cells (four triangles) for them.
  bool WithLoadsAndBoundaries = false;
  // Also, after the other structures (the structure-type lists filled):
  // - two 3-node embedded pile rows (IDs 1, 2) of one chain (1) on nodes of
  //   their own down x = 1.5, from (1.5, 1) to (1.5, 0.5) and on to (1.5, 0),
  //   each node its own soil-side node; material number 1, a pile-row material
  //   of spacing 2 in both material lists ("ppLSpacing", "LSpacing");
  // - foot data of that chain at (1.5, 0), normal force -60 per unit of width
  //   (-120 for the row), in the result data;
  // - a node-to-node anchor (ID 1, chain 1, material number 1) from the mesh
  //   node (1, 1) to a node of its own at (1.5, 1.5).
  bool WithPileRowAndAnchor = false;
};
void BuildTriangleStripModel(TDataModel& AModel, const TStripModelOptions& AOptions);
// The box as a 3D model, the cells' layers along z shared out over
// AClusterCount clusters (materials "Soil 1", ...), every element active.
void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, std::int32_t AClusterCount);
// What else the box may carry, on its mesh nodes, each a chain (number 1) of
// its own, made by the model's structure builder (plates, then beams, then
// embedded beams), with material number 1, local axes and force lists; the
// structure-type lists are filled.
struct TBoxStructures {
  // 6-node plates over the top face, two per cell as the tetrahedra cut it, in contour order.
  bool Plate = false;
  // A beam down the edge x = 0, y = 0 from the top, one element per layer of cells.
  bool Beam = false;
  // An embedded beam down the edge x = NX, y = NY from the top (its foot the
  // bottom corner), each element in a soil element that holds its nodes.
  bool EmbeddedBeam = false;
  // The soil model of every cluster's material: 1 linear elastic, 2 Mohr-Coulomb, 0 none stated.
  std::int32_t SoilModel = 0;
};
void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, std::int32_t AClusterCount, const TBoxStructures& AStructures);

// The box with its clusters chosen cell by cell: AClusterOfCell (the cell's x,
// y and z index) gives a cluster from 1 to the number of materials; cluster c
// has the material AMaterialNames[c - 1]. Every element active, the
// neighbours linked.
void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, const std::vector<std::string>& AMaterialNames,
                   const std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)>& AClusterOfCell);

// One straight tetrahedron of a small 3D model: its corners, its cluster (from
// 1; 0 for an element without cluster) and whether it is active.
struct TTetraOfModel {
  std::array<TQvxPointRec, 4> Corners;
  std::int32_t Cluster = 1;
  bool Active = true;
  // A material-point element.
  bool MPM = false;
  // All ten nodes in the element's node order, for a curved element (then
  // Corners is not read and the order is taken as it stands).
  std::vector<TQvxPointRec> Nodes{};
};
// A 3D model of straight 10-node tetrahedra, numbered in order, sharing the
// nodes that lie at the same places, in clusters 1 .. n with the materials
// "Soil 1" .. "Soil n"; corners 1 and 2 are exchanged where that makes a volume
// positive (unless the element's Nodes are given). The neighbours are linked (InitializeSoilAdjacencies).
void BuildTetrahedraModel(TDataModel& AModel, std::span<const TTetraOfModel> ATetrahedra);

// Sets the model's geometry bounds as the loaders leave them: the box of all nodes.
void SetGeometryBounds(TDataModel& AModel);

// A plane-strain model of triangles of one kind (6 or 15 nodes each, in the
// element's node order), numbered in order in one cluster ("Soil 1"), all
// active, sharing the nodes that lie at the same places; each tested for
// curvature and with its stress points where its shape functions put them.
void BuildTrianglesModel(TDataModel& AModel, std::span<const std::vector<TQvxPointRec>> ATriangles);

}  // namespace qvx::test
