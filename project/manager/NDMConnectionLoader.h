// The per-phase loader of structure connections: every connection feature of
// the phase becomes one connection (plate to plate in plane models, beam to
// plate or plate to plate in solid models) with one node pair per pair of
// coincident nodes of its interface elements and the per-axis freedoms, and in
// plane models the rotational stiffness and plastic moment, of its phase
// values. The data model's connections are replaced only when all are built.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureConnection.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOStagedUserFeature;

// Values per axis a connection list may hold (x, y, z).
inline constexpr std::int32_t ConnectionAxisCount = 3;

class TConnectionLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TConnectionLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsHingePoint; }

  using TStructureNodePair = std::pair<TStructure*, TNode>;
  // What the reading step collects of one connection feature.
  struct TConnectionData {
    std::vector<TConnectionFreedom> TranslationalConstraints;
    std::vector<TConnectionFreedom> RotationalConstraints;
    std::vector<TStructureNodePair> ConnectedStructureNodePairs;
    std::vector<TStructureNodePair> ReferenceStructureNodePairs;
    std::vector<double> RotationalStiffness;
    std::vector<double> PlasticMoments;
    bool IsEnabled = false;
    TGUID NDM_GUID;
    std::string Name;
  };

  const std::vector<TConnectionData>& ConnectionDataList() const { return FConnectionDataList; }

  // The connection class for the types of the first reference and connected
  // structures; Exception "Could not create structure connection for types: %d
  // and %d" for any pair but plate-plate (2D), beam-plate and plate-plate.
  static std::unique_ptr<TStructureConnection> CreateStructureConnection(TStructureType AReference,
                                                                         TStructureType AConnected);

protected:
  // Failures name the feature and the phase after the message:
  // "Invalid connection node pair count!", "Connection reference structure is
  // unassigned!", "Could not convert parameter type: %d", "Unexpected
  // constraints data count: %d" (more than three values in a list) and a node
  // number that names no node of the mesh.
  void DoLoad() override;
  // "Invalid connection data!" when a side has no node pair, or the connected
  // side fewer than the reference side.
  void DoAfterLoad() override;

private:
  std::string Context(const std::string& AName) const;
  TGUID ReadFeatureReference(const TFMOStagedUserFeature& AFeature, TProjectDB::TSUFParameterType AType) const;
  std::vector<TConnectionFreedom> ReadConstraints(const TFMOStagedUserFeature& AFeature,
                                                  TProjectDB::TSUFParameterType AType) const;
  std::vector<double> ReadDoubleValues(const TFMOStagedUserFeature& AFeature,
                                       TProjectDB::TSUFParameterType AType) const;
  std::vector<TStructureNodePair> CollectStructureNodePairs(const TGUID& AGUID,
                                                            const TFMOStagedUserFeature& AConnection,
                                                            const TQvxIntegerList& ANodes, std::uint64_t AComponents,
                                                            std::uint64_t ANodesPerComponent,
                                                            const std::vector<std::uint64_t>& AMiddleNodes) const;
  std::vector<TStructureNodePair> GetElementStructureNodePairs(TFMOStagedUserFeature& AFeature,
                                                               const TFMOStagedUserFeature& AConnection,
                                                               const TQvxIntegerList& ANodes, std::uint64_t AElement,
                                                               std::uint64_t ANodesPerComponent,
                                                               const std::vector<std::uint64_t>& AMiddleNodes) const;

  std::vector<TConnectionData> FConnectionDataList;
  // Owning until handed over to the phase data.
  TStructureList FConnections{true};
};

}  // namespace qvx
