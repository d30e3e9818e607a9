// The feature data loaders of the hydraulic and soil features (wells, drains,
// added masses, soil clusters, groundwater-flow boundaries), of the anchors,
// and the safety loader that marks which clusters and chains take part in a
// strength reduction.
#pragma once

#include <memory>

#include "project/manager/NDMFeatureDataLoader.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOPhase;
class TUserFeatureLoader;

// Wells: discharge, minimum head and whether the discharge is not zero.
class TWellDataLoader : public TStructureWithChainDataLoader {
  QVX_FEATURE_LOADER_CLASS(TWellDataLoader, TStructureWithChainDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsWell; }

protected:
  void LoadStructure(TStructure& AStructure) override;
  void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) override;
};

// Line and surface drains: head and whether a drain behaviour is given.
class TDrainDataLoader : public TStructureWithChainDataLoader {
  QVX_FEATURE_LOADER_CLASS(TDrainDataLoader, TStructureWithChainDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) {
    return AStructureType == TStructureType::fsDrain || AStructureType == TStructureType::fsSurfaceDrain;
  }

protected:
  void LoadStructure(TStructure& AStructure) override;
  void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) override;
};

// Added masses: the water base levels and whether a side is active.
class TAddedMassDataLoader : public TStructureWithChainDataLoader {
  QVX_FEATURE_LOADER_CLASS(TAddedMassDataLoader, TStructureWithChainDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsAddedMass; }

protected:
  void LoadStructure(TStructure& AStructure) override;
  void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) override;
};

// Soil clusters: whether each is dry and, in plane models, its own phreatic
// line. A cluster with phase values but no water condition raises Exception
// "No water condition found for ACluster: %d," (its number).
class TSoilDataLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TSoilDataLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsSoil; }

protected:
  void DoLoad() override;
};

// Groundwater-flow boundaries: the nodes of closed, seepage and head
// boundaries. The three lists are emptied first, so that loading a phase again
// does not list the nodes twice.
class TFlowBoundaryConditionDataLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TFlowBoundaryConditionDataLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsNone; }
  // Empties the closed, seepage and head node lists of the phase data; a phase
  // load that runs no loader (a phase without feature states) calls it itself.
  static void ClearBoundaryNodes(TPhaseLoaderData& APhaseData);

protected:
  void DoBeforeLoad() override;
  void DoLoad() override;
};

// Anchors are built anew for every phase load from the staged anchor features
// that have a state in the phase, then given their phase values. A class that
// answers for two structure types rebuilds and fills the anchors only in its
// instance for the model's anchor type, so they are rebuilt once per phase load.
class TAbstractAnchorDataLoader : public TStructureWithChainDataLoader {
  QVX_FEATURE_LOADER_CLASS(TAbstractAnchorDataLoader, TStructureWithChainDataLoader)

public:
  ~TAbstractAnchorDataLoader() override;
  TStructureType AnchorType() const { return FAnchorType; }

protected:
  // The rebuild. Exception "Unsupported derived anchor type." when
  // CreateAnchorLoader leaves the creator, anchor type or feature type unset.
  void DoBeforeLoad() override;
  void DoLoad() override;
  // Sets FAnchorLoader, FAnchorType and FMeshStructureType.
  virtual void CreateAnchorLoader() = 0;

  std::unique_ptr<TUserFeatureLoader> FAnchorLoader;
  TStructureType FAnchorType = TStructureType::fsNone;
  TProjectDB::TMeshStructureType FMeshStructureType = TProjectDB::mstNone;
};

// Node-to-node anchors: the prestress of their feature.
class TNodeToNodeAnchorDataLoader : public TAbstractAnchorDataLoader {
  QVX_FEATURE_LOADER_CLASS(TNodeToNodeAnchorDataLoader, TAbstractAnchorDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsNodeToNodeAnchor; }
  // The prestress force when the feature adjusts its prestress in the phase, else 0.
  double ReadPrestress(const TStructure& AStructure) const;

protected:
  void CreateAnchorLoader() override;
  void LoadStructure(TStructure& AStructure) override;
  void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) override;
};

// Fixed-end anchors (point supports in 3D): prestress, equivalent length and,
// in plane models, the angle of the direction. A direction of other than three
// values raises Exception "Incorrect size for fixed-end anchor direction: %d".
class TFixedEndAnchorDataLoader : public TNodeToNodeAnchorDataLoader {
  QVX_FEATURE_LOADER_CLASS(TFixedEndAnchorDataLoader, TNodeToNodeAnchorDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) {
    return AStructureType == TStructureType::fsPointSupport || AStructureType == TStructureType::fsFixedAnchor;
  }

protected:
  void CreateAnchorLoader() override;
  void LoadStructure(TStructure& AStructure) override;
  // A follower takes the head's length (and angle in plane models) and keeps its own prestress.
  void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) override;
};

// Marks the clusters and structure chains of a strength reduction in the phase's safety data.
class TSafetyDataLoader {
public:
  TSafetyDataLoader() = delete;
  static void Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
  // The feature with that identification applies strength reduction in the phase.
  static bool IsStrengthReductionApplied(const TGUID& AGUID, TFMOPhase* APhase, TProjectDBFacade_Abstract* AFacade);
};

}  // namespace qvx
