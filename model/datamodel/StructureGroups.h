// Structure groups: the structural elements whose stresses are smoothed
// together (small, large and curved groups); every structure points to the
// groups it belongs to. The data model owns the lists of groups.
//
// Structure results are smoothed across element boundaries only between
// elements that belong together: elements of a compatible kind and material
// that share nodes (which nodes count as shared, the smoothing strategy says).
// - Small groups also have the same local axes; a small group moves the local
//   origin of its structures to the group's centre.
// - Large groups are connected and compatible.
// - Curved groups are connected through a filter that tolerates a bend (in
//   the same plane, within an angle) or that asks for the same material.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Lists.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/StructureCoordSystem.h"

namespace qvx {

class TSmoothingStrategy;
class TStructure;
class TStructureList;

class TStructureGroup {
public:
  // A group of the one structure, with its type, material and a copy of its local axes.
  explicit TStructureGroup(TStructure* AStructure);
  TStructureGroup(const TStructureGroup&) = delete;
  TStructureGroup& operator=(const TStructureGroup&) = delete;

  // The structures, not owned; the first made the group.
  const std::vector<TStructure*>& StructureList() const { return FStructureList; }
  TStructureType StructureType() const { return FStructureType; }
  std::int32_t MatSet() const { return FMatSet; }
  const TStructureCoordSystem& StructureCoordSystem() const { return FStructureCoordSystem; }

  void AddStructure(TStructure* AStructure) { FStructureList.push_back(AStructure); }
  // Appends the other group's structures in their order; the other group stays as it is.
  void MergeStructureGroup(const TStructureGroup& AStructureGroup);
  // The location becomes the mean of the distinct nodes (by number) of the
  // group's structures; a circular system keeps its centre.
  void CalculateGroupCenter();
  // Equal coordinate systems; for interfaces and discontinuities, equal normals
  // (axis 3 within 1e-10 per component) are enough.
  bool SameAxes(const TStructureGroup& AStructureGroup) const;
  // The same material, or this group is of anchors (node-to-node anchors and
  // grout bodies join whatever their material).
  bool CompatibleMaterialSet(const TStructureGroup& AStructureGroup) const;
  // The same type, or a node-to-node anchor and a grout body.
  bool CompatibleStructureType(const TStructureGroup& AStructureGroup) const;

private:
  std::vector<TStructure*> FStructureList;
  TStructureType FStructureType;
  std::int32_t FMatSet;
  TStructureCoordSystem FStructureCoordSystem;
};

using TStructureGroupList = TObjectList<TStructureGroup>;

// Partitions structures into groups by union-find over the structures that
// share nodes; the finished groups go to the result list, which owns them.
class TStructureGroupBuilderTool {
public:
  // Nothing is owned but the groups handed to AResultStructureGroupList.
  TStructureGroupBuilderTool(const TSmoothingStrategy& ASmoothingStrategy,
                             TStructureGroupList& AResultStructureGroupList, const TStructureList& AStructures,
                             bool AIs3D);
  TStructureGroupBuilderTool(const TStructureGroupBuilderTool&) = delete;
  TStructureGroupBuilderTool& operator=(const TStructureGroupBuilderTool&) = delete;
  virtual ~TStructureGroupBuilderTool() = default;

  // Groups node-to-node anchors with grout bodies, then every other type on
  // its own; loads, supports, prescribed displacements, rigid bodies and node
  // fixities get no group.
  void GroupStructures();

protected:
  // Records the group in the structure.
  virtual void AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) = 0;
  // Compatible types and materials.
  virtual bool CanMerge(const TStructureGroup& AGroup, const TStructureGroup& AOther) const;
  // Whether two structures that share a node connect; always, by default.
  virtual bool CanConnect(const TStructure& AStructure, const TStructure& AOther) const;

  const TSmoothingStrategy& SmoothingStrategy() const { return FSmoothingStrategy; }
  bool Is3D() const { return FIs3D; }

private:
  void groupStructuresOfTypes(TStructureTypeSet ATypes);

  const TSmoothingStrategy& FSmoothingStrategy;
  TStructureGroupList& FResultStructureGroupList;
  const TStructureList& FStructures;
  bool FIs3D;
};

// Same types, materials and axes; the structures move their local origin to the group's centre.
class TStructureGroupBuilderToolSmall : public TStructureGroupBuilderTool {
public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

protected:
  void AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) override;
  bool CanMerge(const TStructureGroup& AGroup, const TStructureGroup& AOther) const override;
};

class TStructureGroupBuilderToolLarge : public TStructureGroupBuilderTool {
public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

protected:
  void AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) override;
};

// Connected through the strategy's connection filter: in one plane (in 3D,
// directions within 16 degrees, 8 more for each curved element), or of the
// same material.
class TStructureGroupBuilderToolCurved : public TStructureGroupBuilderTool {
public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

protected:
  void AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) override;
  bool CanConnect(const TStructure& AStructure, const TStructure& AOther) const override;
};

// Empties the list (freeing its groups), then adds the small groups and after
// them the large groups of AStructures.
void BuildSmallAndLargeStructureGroups(const TSmoothingStrategy& ASmoothingStrategy, const TStructureList& AStructures,
                                       bool AIs3D, TStructureGroupList& AResultStructureGroupList);
// Empties the list, then adds the curved groups.
void BuildCurvedStructureGroups(const TSmoothingStrategy& ASmoothingStrategy, const TStructureList& AStructures,
                                bool AIs3D, TStructureGroupList& AResultStructureGroupList);

}  // namespace qvx
