// The user-feature loaders of the project database: they turn one staged user
// feature (a mesh entity with a component type, the nodes of every element,
// global parameters and relations to other entities) into a run of structures
// of the data model, one per element, with nodes, chain and local numbers,
// identifier, local axes, force records and kind-specific values.
//
// TUserFeatureLoader holds the walk over a feature's elements; each kind says
// which structure it creates per element, which parameters and relations it
// needs, and fills its own part in InitializeElement. A loader may be fed any
// number of features: element identifiers count on over all of them, chain
// numbers per element dimension.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "model/Nodes.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TDBFacadeManagedData;
class TFMOMeshComponentType;
class TFMOMeshEntity;
class TFMOStagedUserFeature;
class TFMOStagedUserFeatureGlobalParameter;
class TProjectDBFacade_Abstract;
class TStructure;
class TStructureList;
template <class T>
class TEnumeratorContainer;

using TParameterTypes = std::bitset<TProjectDB::ValueCount<TProjectDB::TSUFParameterType>()>;
using TRelations = std::bitset<TProjectDB::ValueCount<TProjectDB::TInterconnectivityType>()>;

// Values per row the global parameters must have: 9 for the local axes, 3 for
// load values, 1 for anchor direction and length, interface thickness and the
// positive-direction flag, 0 for every other type.
std::uint64_t ExpectedComponentSize(TProjectDB::TSUFParameterType AParameterType);

// Raises Exception "Expected a blob size of %d, instead found %d." unless the
// block holds the entity's values per component × its component count × 8 bytes.
void CheckConnectivityBlobSize(const TFMOMeshEntity& AMeshEntity, const TDataOwningStrategy* ABlob);

class TMeshEntityComponentDataHelper {
public:
  TMeshEntityComponentDataHelper() = delete;
  // For every element of the entity, the zero-based positions of its nodes in
  // the mesh's node list (unsigned 64-bit, element after element), checked as
  // CheckConnectivityBlobSize. The caller owns the result.
  static std::unique_ptr<TDataOwningStrategy> CreateNodes(TProjectDBFacade_Abstract& AFacade,
                                                          TFMOMeshEntity* AMeshEntity);
};

// The global parameters of one feature that a loader asked for: the first
// parameter of each type, its data held as long as the set lives.
class TParameterSet {
public:
  // Raises Exception "Wrong component size %d for parameter type %s, expected
  // size is %d." for a requested parameter whose component size is not the
  // type's (ExpectedComponentSize).
  TParameterSet(TProjectDBFacade_Abstract& AFacade,
                TEnumeratorContainer<TFMOStagedUserFeatureGlobalParameter> AParameters, TParameterTypes ATypes);
  TParameterSet(const TParameterSet&) = delete;
  TParameterSet& operator=(const TParameterSet&) = delete;
  ~TParameterSet();
  // The iterator of the type; an empty one (nothing can be read) when the feature has none.
  TBlobIterator& GetIterator(TProjectDB::TSUFParameterType AKey);

private:
  struct TEntry {
    std::shared_ptr<TDBFacadeManagedData> Data;
    TBlobIterator Iterator;
  };
  std::unordered_map<std::uint8_t, TEntry> FIterators;
  TBlobIterator FEmpty{nullptr, TProjectDB::diUnsignedInt64, TProjectDB::dlNone};
};

// The node numbers of the first entity connected to a feature's entity by
// each requested relation, its data held as long as the set lives.
class TRelatedEntitySet {
public:
  // The related entity's nodes come as its own feature's do
  // (TMeshEntityComponentDataHelper::CreateNodes), so that row k pairs with
  // node k of the element; its errors pass on.
  TRelatedEntitySet(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AMeshEntity, TRelations ARelations);
  TRelatedEntitySet(const TRelatedEntitySet&) = delete;
  TRelatedEntitySet& operator=(const TRelatedEntitySet&) = delete;
  ~TRelatedEntitySet();
  // Rows of node indexes (from 0), one per element in element order; an empty
  // iterator without such an entity.
  TBlobIterator& GetIterator(TProjectDB::TInterconnectivityType AKey);

private:
  struct TEntry {
    std::unique_ptr<TDataOwningStrategy> Data;
    TBlobIterator Iterator;
  };
  std::unordered_map<std::uint8_t, TEntry> FIterators;
  TBlobIterator FEmpty{nullptr, TProjectDB::diUnsignedInt64, TProjectDB::dlNone};
};

class TUserFeatureLoader : public TObject {
public:
  // A new structure for the element identifier and the feature's component type.
  using TCreateElement = std::function<std::unique_ptr<TStructure>(std::int32_t, const TFMOMeshComponentType&)>;

  // Facade and node list must outlive the loader.
  TUserFeatureLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TUserFeatureLoader"; }

  // Appends one new structure per element of the feature's mesh entity to
  // AElements, which owns them. AMeshEntityData is the entity's connectivity as
  // TMeshEntityComponentDataHelper::CreateNodes makes it. Failures raise: the
  // structure being built is freed, those appended before stay. A node index
  // outside the mesh raises Exception "User feature "%s" refers to node %d,
  // which the mesh does not have." (the node number counted from 1).
  void AppendElements(TFMOStagedUserFeature* AUserFeature, const TDataOwningStrategy* AMeshEntityData,
                      TStructureList& AElements);

  // Whether the first mesh of the facade's project has dimension 3; Exception
  // "Unable to find a mesh in the project." without a mesh.
  static bool IsProjectMesh3D(TProjectDBFacade_Abstract& AFacade);
  // One row of a parameter: the single row of dlMeshEntity data, the next row
  // of dlElement data; false (AValues unchanged) for other layouts or when
  // there is no such row.
  static bool ReadParameterRow(TBlobIterator& AIterator, std::vector<double>& AValues);

protected:
  virtual void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                                 const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                                 TRelatedEntitySet& ARelatedEntities) = 0;
  // Node k of the element := the node at index AElementNodes[k], for the nodes both have.
  void AssignElementNodes(TStructure& AElement, const std::vector<std::uint64_t>& AElementNodes) const;
  // The node whose number is AIndex + 1 (looked up by number when the list is
  // not in order); raises the unknown-node message for a number outside the list.
  TNode NodeOfIndex(std::uint64_t AIndex) const;

  TProjectDBFacade_Abstract* FFacade = nullptr;  // not owned
  TNodeList* FMeshNodes = nullptr;               // not owned
  std::array<std::int32_t, 3> FChainCount{0, 0, 0};
  std::int32_t FElementCount = 0;
  TParameterTypes FParameterTypes;
  TRelations FRelations;
  TCreateElement FCreateElement;

private:
  // The feature being appended, for messages.
  const TFMOStagedUserFeature* FCurrentFeature = nullptr;
};

// Water-load boundaries: 6-node water loads in a 3D project, plane water loads otherwise.
class TWaterLoadBoundaryLoader : public TUserFeatureLoader {
public:
  // Raises as IsProjectMesh3D.
  TWaterLoadBoundaryLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TWaterLoadBoundaryLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

// Loads: point loads (elements of dimension 0), line loads (dimension 1) and
// distributed loads; a force record per node carrying the load values.
class TLoadLoader : public TUserFeatureLoader {
public:
  TLoadLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TLoadLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

// Node-to-node anchors, with a force record per node.
class TNodeToNodeAnchorLoader : public TUserFeatureLoader {
public:
  TNodeToNodeAnchorLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TNodeToNodeAnchorLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

// Fixed-end anchors: point supports in 3D, plane fixed anchors with angle and length otherwise.
class TFixedAnchorLoader : public TUserFeatureLoader {
public:
  TFixedAnchorLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d);
  std::string ClassName() const override { return "TFixedAnchorLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;

private:
  bool FIs3d = false;
};

// Embedded structures of plane models: each element's nodes, and the nodes of
// the element it is embedded in (the icEmbeddedIn entity, element by element)
// as its soil-side nodes.
class TEmbeddedStructureLoader2d : public TUserFeatureLoader {
public:
  std::string ClassName() const override { return "TEmbeddedStructureLoader2d"; }

protected:
  TEmbeddedStructureLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  // Raises Exception "Found no wall node indices for embedded beam" when the
  // related entity has no row for the element.
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

class TEmbeddedBeamLoader2d : public TEmbeddedStructureLoader2d {
public:
  TEmbeddedBeamLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TEmbeddedBeamLoader2d"; }
};

class TCableLoader2d : public TEmbeddedStructureLoader2d {
public:
  TCableLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TCableLoader2d"; }
};

}  // namespace qvx
