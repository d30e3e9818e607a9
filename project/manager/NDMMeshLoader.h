// Loading the mesh of a database project into an empty data model: the nodes,
// one soil cluster per soil feature with its soil elements and their stress
// points, the general information that follows from them, the structures of
// every other feature (NDMStructureLoaders.h, NDMUserFeatureLoader.h) and the
// nodes of contraction features.
//
// Soil elements are numbered from 1 over all soil features, in feature order;
// a collapsed element (two corners on one node) is moved out of the way
// (number count + 0x10000000) before it gets stress points, the next element
// takes its number, and the data model drops it at the end. Failures raise
// with the mesh entity and the element named; what was added before stays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "project/manager/NDMStructureLoaders.h"

namespace qvx {

class TDataModel;
class TFMDMeshEntityComponentData;
class TFMOMesh;
class TFMOMeshEntity;
class TProjectDBFacade_Abstract;
class TSoilElem;

class TNDMMeshLoader {
public:
  TNDMMeshLoader() = delete;

  // Renumbering offset of a collapsed soil element.
  static constexpr std::int32_t CollapsedElementOffset = 0x10000000;
  // The smallest determinant before any element is measured.
  static constexpr double NoDeterminant = 1e200;

  // Nodes, soils, then structures.
  static void LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel);
  // The mesh's nodes numbered from 1 (z = 0 in 2D), none a soil node yet;
  // LastMeshNodeIndex := node count + 1.
  static void LoadMeshNodes(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel);
  // One cluster per soil feature with its elements; fills AGlobalElementNumbering.
  // Exception "Mesh entity "%s" holds a second soil feature ("%s")." for a second
  // soil feature on one entity.
  static void LoadSoils(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel,
                        TGlobalElementNumbering& AGlobalElementNumbering);
  // The stress points of a soil element, placed by the weight vectors.
  static void SetStressPointPositions(const std::vector<std::vector<double>>& AWeights, TDataModel& ADataModel,
                                      TSoilElem& ASoilElem);
  static void UpdateGeneralInformation(TDataModel& ADataModel, double ASmallestDeterminant);
  // The structures and contraction nodes of every feature, in feature order;
  // a feature listed again (same identification) is passed over.
  static void LoadMeshStructures(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh,
                                 const TGlobalElementNumbering& AGlobalElementNumbering, TDataModel& ADataModel);
  // Appends the node number (index + 1) of each connectivity value; ERangeError
  // for a value whose number leaves 32 bits.
  static void AddContractionNodes(const TDataOwningStrategy* AConnectivity,
                                  std::vector<std::int32_t>& AContractionNodes);
  // The entity's component data (kept by the facade while referenced), checked
  // to hold its component count × values per component × 8 bytes (Exception
  // "Expected a blob size of %d, instead found %d.").
  static std::shared_ptr<TFMDMeshEntityComponentData> GetCheckedComponentData(TProjectDBFacade_Abstract& AFacade,
                                                                              TFMOMeshEntity* AMeshEntity);
};

}  // namespace qvx
