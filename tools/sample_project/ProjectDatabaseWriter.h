// Writes the canonical test models (CanonicalGeometry.h) as project databases,
// through the inserts of the project-database gateway, with the linear
// displacement field and constant stresses as results:
//
// - The triangle strip as a calculated 2D (plane strain) project: soil per
//   cluster, a plate along the top edge, an interface under it with nodes of
//   its own, a point load, a partial element and a curve point, an entity
//   without components; features with global and phase parameters (one parent
//   given after its child, two features sharing a GUID), materials with a child
//   and a grandchild, a root phase with phases numbered 3, 1, 2 inserted in that
//   order, a preview and an initial-condition phase, phase parameters, steps,
//   results of every layout (shear stresses of the interface among them) and
//   global results of every step (as doubles, the total weight multiplier as a
//   single; the first step also a pseudo acceleration (1.5, 2.25) as singles
//   and a relative stiffness of 0.75).
// - A plane cluster with a hole around a second cluster, of the same kinds as
//   the strip, with the one-dimensional entities along its geometry (3-node
//   lines) connected to the soil entities they bound.
// - The two tetrahedra as a 3D project of the same kinds, smaller.
// - A box of any size: one soil entity (saturated in its phase), one phase,
//   steps with displacements and stresses, structure features if asked,
//   written in one transaction with memory for one BLOB at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Guid.h"
#include "projectdb/ProjectDBTypes.h"
#include "tools/sample_project/CanonicalGeometry.h"

namespace qvx::sample {

// What a writer wrote, by id.
struct TWrittenProject {
  canonical::TMesh Mesh;  // the soil mesh (further nodes of structures follow its nodes in the database)
  std::uint64_t DatabaseNodeCount = 0;
  TDBId Project = NullDBId;
  TDBId MeshId = NullDBId;
  TDBId SoilComponentType = NullDBId;
  std::vector<TDBId> SoilEntities;                       // one per cluster
  std::vector<std::vector<std::uint64_t>> SoilElements;  // element numbers of each soil entity
  TDBId PlateEntity = NullDBId;
  TDBId InterfaceEntity = NullDBId;
  TDBId LoadEntity = NullDBId;
  TDBId PartialEntity = NullDBId;
  TDBId CurvePoint = NullDBId;
  TDBId EmptyEntity = NullDBId;
  std::vector<TDBId> BorderLineEntities;  // the lines along the geometry, in the order written
  std::vector<TDBId> SoilFeatures;
  TDBId PlateFeature = NullDBId;
  TDBId InterfaceFeature = NullDBId;
  std::vector<TDBId> LoadFeatures;  // two, sharing one GUID
  std::vector<TDBId> Materials;     // soil materials per cluster, then the plate material
  TDBId ChildMaterial = NullDBId;
  TDBId GrandchildMaterial = NullDBId;
  TDBId NullMaterial = NullDBId;
  TDBId RootPhase = NullDBId;
  std::vector<TDBId> Phases;  // the main phases below the root, by number (1, 2, 3)
  TDBId PreviewPhase = NullDBId;
  TDBId InitialConditionPhase = NullDBId;
  std::vector<TDBId> Steps;               // every step, in the order written
  std::vector<std::int32_t> StepNumbers;  // their numbers (also the factor of the displacement field)
  std::uint64_t PhaseParameterCount = 0;
};

// The shear stress the writers give to component AComponent at stress point
// APoint of the interface (the same at every step): distinct components.
inline double InterfaceShearStress(std::size_t APoint, int AComponent) {
  return 100.0 * (AComponent + 1) + static_cast<double>(APoint);
}

// The GUIDs the writers give: project, clusters (1 and 2), plate, interface, loads.
inline constexpr const char* CanonicalProjectGuid = "{5A1E0000-0000-4000-8000-000000000001}";
// AIndex is taken modulo 256.
TGUID CanonicalGuid(int AIndex);
// The identification of structure feature AFeature (0 to 2^24 - 1) of a box project, unlike any CanonicalGuid.
TGUID BoxStructureGuid(int AFeature);

TWrittenProject WriteTriangleStripProject(const std::string& AFileName, std::int32_t ATriangles = 4);
TWrittenProject WriteTwoTetrahedraProject(const std::string& AFileName);
// The cluster with a hole (canonical::ClusterWithHole). Its lines, counter-
// clockwise unless said, connected to cluster 1 as outward faces unless said:
// "Line_1" along y = 0, "Line_2" along x = 3, "Line_3" along y = 3 written
// from x = 0 to 3 (clockwise) and connected as an inward face, "Line_4" along
// x = 0; around the hole "Polyline_5#0" (its bottom and right side) and
// "polyline_5#1" (top and left), outward faces of cluster 2 and inward faces of
// cluster 1.
TWrittenProject WriteClusterWithHoleProject(const std::string& AFileName);

struct TBoxProjectOptions {
  std::int32_t Steps = 1;
  // dlNodal (one tuple per element node) or dlUniqueNodal (one per node).
  TProjectDB::TDataLayout DisplacementLayout = TProjectDB::dlNodal;
  // Structure features added in bulk, each of ElementsPerStructureFeature
  // elements on the box's nodes and with its phase values in the root phase,
  // in turn: a well (3-node lines along x, discharge and minimum head), a
  // surface drain (6-node triangles in planes of constant z, with a behaviour
  // and head), a plate (triangles, as the drains), node-to-node anchors
  // (2-node lines along x, adjusted prestress) and a line load (3-node lines,
  // load values). Feature f (from 0) has the identification BoxStructureGuid(f).
  std::int32_t StructureFeatures = 0;
  std::int32_t ElementsPerStructureFeature = 20;
};
TWrittenProject WriteBoxProject(const std::string& AFileName, const canonical::TBoxSize& ASize,
                                const TBoxProjectOptions& AOptions = {});

// Values as the bytes of a BLOB.
template <class T>
std::vector<std::uint8_t> BytesOf(const std::vector<T>& AValues) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(AValues.data());
  return {first, first + AValues.size() * sizeof(T)};
}

}  // namespace qvx::sample
