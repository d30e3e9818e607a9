// The user-feature loaders of the structures a database mesh holds besides its
// soil: beams, plates, geogrids, drains, wells, interfaces, discontinuities,
// added masses and the embedded beams of 3D models. Each makes the structure
// kind of its feature's element type and completes every element (nodes,
// stress points, length, area, middle point and its kind's values).
//
// Per-element data (the interface thickness stored per element, the embedding
// reference of an embedded beam) is read at the element's position in its
// feature, so that element k gets row k.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "project/manager/NDMUserFeatureLoader.h"

namespace qvx {

class TFMDMeshEntityComponentData;
class TNodeList;

// The weight vectors of a component type's integration points: one per point,
// one weight per element node. The provider keeps them; callers only read.
using TGetStressPointWeights = std::function<const std::vector<std::vector<double>>&(const TFMOMeshComponentType&)>;

// For each soil mesh entity (by database identifier), the number of soil
// elements kept before its first element.
using TGlobalElementNumbering = std::unordered_map<TDBId, std::int32_t>;

// Fills AValues (length set by the caller) with one row of a parameter: the
// entity's row for dlMeshEntity data, row AElementIndex for dlElement data;
// false for other layouts or a row past the end of the data. Float data is
// widened; other value types raise as TBlobIterator does.
bool ReadParameterValues(const TBlobIterator& AIterator, std::int32_t AElementIndex, std::vector<double>& AValues);

// Σ AWeights[i] × coordinate of the node numbered AElementNodes[i] + 1, over
// the entries both have; the origin without any.
TQvxPointRec InterpolatePosition(const TNodeList& ANodes, std::span<const std::uint64_t> AElementNodes,
                                 std::span<const double> AWeights);

class TBeamLoader : public TUserFeatureLoader {
public:
  TBeamLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TBeamLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

class TPlateLoader : public TUserFeatureLoader {
public:
  TPlateLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3D);
  std::string ClassName() const override { return "TPlateLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

class TGeogridLoader : public TUserFeatureLoader {
public:
  TGeogridLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d);
  std::string ClassName() const override { return "TGeogridLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

// Surface drains for surface elements (in 2D models too), line drains otherwise.
class TDrainLoader : public TUserFeatureLoader {
public:
  TDrainLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TDrainLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

class TWellLoader : public TUserFeatureLoader {
public:
  TWellLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes);
  std::string ClassName() const override { return "TWellLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

class TAddedMassLoader : public TUserFeatureLoader {
public:
  TAddedMassLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d);
  std::string ClassName() const override { return "TAddedMassLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;
};

// Interfaces: 6-node wall interfaces in 3D, line interfaces of half the
// component's nodes in 2D. Element rows hold node pairs (soil side, other
// side): the first of each pair is the element's NodesW entry, the second its
// Nodes entry. The thickness comes from ptInterfaceThickness (0.0001 without).
class TInterfaceLoader : public TUserFeatureLoader {
public:
  // AGetStressPointWeights is kept and must outlive the loader's use.
  TInterfaceLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d,
                   TGetStressPointWeights AGetStressPointWeights);
  std::string ClassName() const override { return "TInterfaceLoader"; }

  static constexpr double DefaultThickness = 0.0001;

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;

private:
  TGetStressPointWeights FGetStressPointWeights;
};

// Discontinuities, paired as interfaces; a 2D discontinuity is negative unless
// ptIsPositiveDirection says true (Exception "Found no positive direction for
// discontinuity" without a value).
class TDiscontinuityLoader : public TUserFeatureLoader {
public:
  TDiscontinuityLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d,
                       TGetStressPointWeights AGetStressPointWeights);
  std::string ClassName() const override { return "TDiscontinuityLoader"; }

protected:
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;

private:
  TGetStressPointWeights FGetStressPointWeights;
};

// Embedded beams of 3D models. The entity connected to the feature's entity
// by icEmbeddedIn holds one pair per element: the database identifier of the
// soil entity the element lies in and the element's index in that entity.
// The element's soil element is that entity's first number plus the index.
class TEmbeddedBeamLoader3d : public TUserFeatureLoader {
public:
  // The numbering is not owned and must outlive the loader's use.
  TEmbeddedBeamLoader3d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes,
                        const TGlobalElementNumbering* AGlobalElementNumbering);
  std::string ClassName() const override { return "TEmbeddedBeamLoader3d"; }

protected:
  // Exception "Found no embedding element references for embedded beam" when
  // there is no pair for the element, "Could not find the given embedding mesh
  // entity" for an entity that is no soil entity loaded; ERangeError for an
  // index beyond 2^31 - 1, EIntOverflow when the number leaves 32 bits.
  void InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                         TRelatedEntitySet& ARelatedEntities) override;

private:
  const TGlobalElementNumbering* FGlobalElementNumbering = nullptr;
  // The embedding references of the feature being loaded, read at its first element.
  std::shared_ptr<TFMDMeshEntityComponentData> FReferences;
};

}  // namespace qvx
