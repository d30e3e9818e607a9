// The entity kinds of the soil and of the mesh's nodes, stress points and
// materials: the soil cluster that the description names "Soil" (its children
// are the cluster's elements), the adapters of one soil element, node or stress
// point (compact leaves of the registry's stores), the groups "Nodes",
// "Stress points" and "Materials" that the entity model adds under the root,
// the material entities whose children are the clusters and structure chains
// using the material, and the clusters of material-point projects.
#pragma once

#include <cstdint>
#include <string>

#include "model/datamodel/EntityDescription.h"

namespace qvx {

class TCluster;

// The kind "Soil": one cluster, its elements as children.
class TSoilClusterEntity : public TJSONEntity {
public:
  using TJSONEntity::TJSONEntity;

  // Zero-based: by the volume name of the first parent with the new kernel or
  // in material-point mode, by the name as GUID with the project database, else
  // "ref" - 1. Exception "Unknown cluster %s" when the kernel or the database
  // does not know it; EConvertError for a "ref" that is no integer.
  std::int32_t SoilClusterIndex();
  std::int32_t SoilClusterID() { return SoilClusterIndex() + 1; }
  std::string SoilClusterName() { return MemberText("description"); }

  const TEntityList& ChildrenForModelExplorer() override;
  // The material of the cluster; the cluster list's index error outside it.
  TQvxMaterial_Virtual* Material() override;
  TQvxMaterialX_Virtual* MaterialX() override;

  // The cluster of SoilClusterID, null outside the cluster list.
  TCluster* ClusterOrNull();

protected:
  void CreateChildren() override;
};

// The kind "MPMSoil": a soil cluster of a material-point project.
class TMPMClusterEntity : public TSoilClusterEntity {
public:
  using TSoilClusterEntity::TSoilClusterEntity;
};

// One soil element.
class TSoilElemEntityAdapter : public TStoredLeaf<TEntityAdapter<TSoilElem>> {
public:
  // IsActive of the leaf at APosition of AStore: its element's activity.
  static bool IsActiveAt(const TLeafEntityStore& AStore, std::int32_t APosition);
  TSoilElem* Adaptee() const override;
  std::string Description() override { return "Soil element " + Ref(); }
  std::string Caption() override;
  std::string Ref() override;
  TQvxMaterial_Virtual* Material() override;
  TQvxMaterialX_Virtual* MaterialX() override;
  bool IsActive() override;

protected:
  std::string CreateEntityType() override { return "Soil element"; }
  std::string CreateName() override { return "Soil element-" + Ref(); }
};

// One node of the mesh.
class TNodeEntityAdapter : public TStoredLeaf<TEntityAdapter<TNode>> {
public:
  TNode Adaptee() const override;
  std::string Description() override { return "Node " + Ref(); }
  std::string Caption() override;
  std::string Ref() override;
  TQvxMaterial_Virtual* Material() override { return nullptr; }

protected:
  std::string CreateEntityType() override { return "Node"; }
  std::string CreateName() override { return "Node-" + Ref(); }
};

// One stress point of the soil.
class TStressPointEntityAdapter : public TStoredLeaf<TEntityAdapter<TStressPoint>> {
public:
  TStressPoint* Adaptee() const override;
  std::string Description() override { return "Stress point " + Ref(); }
  std::string Caption() override;
  std::string Ref() override;
  TQvxMaterial_Virtual* Material() override { return nullptr; }

protected:
  std::string CreateEntityType() override { return "Stress point"; }
  std::string CreateName() override { return "Stress point-" + Ref(); }
};

// One stress point of a structure (the structure is kept beside its slot).
class TStructureStressPointEntityAdapter : public TStressPointEntityAdapter {
public:
  TStressPoint* Adaptee() const override;
  TStructure* Structure() const;
  std::string Description() override;

protected:
  std::string CreateEntityType() override { return "Structure stress point"; }
  std::string CreateName() override;
};

// "Nodes": the entity of every node of the data model, in list order.
class TNodeGroupEntity : public TEntityCollection {
public:
  using TEntityCollection::TEntityCollection;
  std::string Description() override { return "Nodes"; }
  std::string Caption() override;

protected:
  void CreateChildren() override;
};

// "Stress points": the soil's stress points, then those of each structure.
class TStressPointGroupEntity : public TEntityCollection {
public:
  using TEntityCollection::TEntityCollection;
  std::string Description() override { return "Stress points"; }
  std::string Caption() override;

protected:
  void CreateChildren() override;
};

// "Materials": one material entity per material of the list in use.
class TMaterialGroupEntity : public TEntityCollection {
public:
  using TEntityCollection::TEntityCollection;
  std::string Description() override { return "Materials"; }
  std::string Caption() override;

protected:
  void CreateChildren() override;
};

// A material; its children (the clusters and structure chains using it) are
// added after the whole hierarchy exists.
template <class T>
class TMaterialEntityAdapter_Virtual : public TEntityCollectionAdapter<T> {
public:
  using TEntityCollectionAdapter<T>::TEntityCollectionAdapter;
  std::string Description() override { return "Material " + this->Ref(); }
  std::string Caption() override;

protected:
  std::string CreateEntityType() override { return "Material"; }
  void CreateChildren() override { this->SharedData()->AddDeferredEntity(this); }
};

class TMaterialEntityAdapter : public TMaterialEntityAdapter_Virtual<TQvxMaterial_Virtual> {
public:
  using TMaterialEntityAdapter_Virtual<TQvxMaterial_Virtual>::TMaterialEntityAdapter_Virtual;
  std::string Ref() override;
  void PostProcessChildren() override;

protected:
  std::string CreateName() override;
};

class TMaterialXEntityAdapter : public TMaterialEntityAdapter_Virtual<TQvxMaterialX_Virtual> {
public:
  using TMaterialEntityAdapter_Virtual<TQvxMaterialX_Virtual>::TMaterialEntityAdapter_Virtual;
  std::string Ref() override;
  void PostProcessChildren() override;

protected:
  std::string CreateName() override;
};

// "Clusters with material points": the soil clusters that carry material
// points, filled after the whole hierarchy exists.
class TMPMClusterGroupEntity : public TEntityCollection {
public:
  using TEntityCollection::TEntityCollection;
  std::string Description() override;
  void PostProcessChildren() override;

protected:
  void CreateChildren() override { SharedData()->AddDeferredEntity(this); }
};

}  // namespace qvx
