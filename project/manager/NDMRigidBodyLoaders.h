// The loaders that complete a phase's data after the feature loaders: rigid
// bodies (a feature loader), the node rotation fixities of plane models and
// the foot records of embedded beam chains.
#pragma once

#include <cstdint>
#include <vector>

#include "model/datamodel/Structure.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOMaterial;

// Configuration values of one rigid body: reference point, then per axis the
// translation condition, force, displacement, rotation condition, moment and rotation.
inline constexpr std::int32_t RigidBodyConfigurationSize = 21;
// The stored conditions of a rigid body axis.
inline constexpr double RigidBodyConditionFree = 0.0;
inline constexpr double RigidBodyConditionRigid = 1.0;

// Rigid bodies of the enabled rigid body features of the phase, numbered 0, 1,
// 2, ... in reading order. A phase without one removes every rigid body.
class TRigidBodyDataLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TRigidBodyDataLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsRigidBody; }

  // The stored constraint type as a condition; Exception "Unexpected rigid body
  // constraint type: %d" for any but no constraint and rigid.
  static double ConvertRigidBodyConstraint(std::uint64_t AStoredType);

protected:
  // Exceptions, each followed by the feature and the phase: "Unexpected rigid
  // body data type: %d", "Unexpected rigid body constraint type: %d", and
  // "Unexpected number of rigid body configurations!" when a body's values are
  // not the 21 of one configuration; a node number that names no node.
  void DoLoad() override;
  void DoAfterLoad() override;

private:
  void ReadRigidBodyParameter(const TFMOStagedUserFeature& AFeature, TProjectDB::TSUFParameterType AType,
                              std::vector<double>& AValues) const;

  std::vector<double> FRigidBodyConfigurations;
  std::vector<std::int32_t> FRigidBodyNodes;
  std::vector<std::int32_t> FChainIdPerRigidBody;
  std::vector<std::vector<std::int32_t>> FNodesPerRigidBody;
  std::vector<TGUID> FGUIDPerRigidBody;
};

// Applies each staged feature's material in the phase, and whether it is
// active, to its soil cluster or its structure elements. A state with the null
// material changes nothing; a material without index gives material number -1.
// An index above the 32-bit range raises ERangeError.
class TMaterialSetDataLoader {
public:
  TMaterialSetDataLoader() = delete;
  static void Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
  static std::int32_t GetMaterialIndex(TProjectDBFacade_Abstract* AFacade, TFMOMaterial* AMaterial);
};

// Node rotation fixities of a plane model: one per node of the enabled
// rotation fixity features, numbered by node, local numbers per feature from 1.
class TRotationFixityDataLoader {
public:
  TRotationFixityDataLoader() = delete;
  static void Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
};

// One foot record per embedded beam chain with enabled elements, at the last
// chain node of its last enabled element, in ascending chain numbers. An
// element without last chain node takes no part.
class TEmbeddedPileFootDataLoader {
public:
  TEmbeddedPileFootDataLoader() = delete;
  static void Load(TPhaseLoaderData& APhaseData);
};

}  // namespace qvx
