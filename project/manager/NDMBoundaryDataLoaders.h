// The per-phase loaders of the structures whose existence depends on the
// phase: the nodal fixities and prescribed displacements of the phase's fixity
// feature, the point, line and distributed loads, and the external water loads.
// Each phase load builds them anew and frees those of the previous phase.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/QvxPoint.h"
#include "model/datamodel/Structure.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOPhase;
class TNodeList;

// A direction of a node that has no prescribed value holds this displacement.
inline constexpr double NoPrescribedDisplacement = 1e20;
// A prescribed displacement below this (in size) fixes its direction.
inline constexpr double FixedDisplacementTolerance = 1e-10;
// The condition codes of a prescribed-displacement structure's condition vector.
inline constexpr double PrescribedConditionFree = 1.0;
inline constexpr double PrescribedConditionFixed = 2.0;
inline constexpr double PrescribedConditionPrescribed = 3.0;

// The node of number ANumber in the list; Exception "Staged user feature "%s"
// in phase %d refers to node %d, which the mesh does not have." when there is
// none, so that no structure is given an empty node slot.
TNode NodeOfNumber(const TNodeList* ANodes, std::int32_t ANumber, const TFMOStagedUserFeature* AFeature,
                   const TFMOPhase* APhase);

// Nodal boundary conditions of the first fixity feature of the phase: the
// three fixation lists, one prescribed-displacement structure per node with a
// prescribed value (ordered by node number), one node-fixity structure of all
// fixed nodes. A phase without fixity feature empties all of them.
class TPrescribedDisplacementLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TPrescribedDisplacementLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == TStructureType::fsPrediscDispl; }

  // The phase data of one node.
  struct TNodePrescribedDisplacement {
    TQvxPointRec Value;
    std::array<TProjectDB::TSUFParameterType, 3> Condition{};
    std::int32_t LocalNumber = 0;
    TGUID NDM_GUID;
  };

  const std::map<std::int32_t, TNodePrescribedDisplacement>& NodePrescribedDisplacements() const {
    return FNodePrescribedDisplacementDictionary;
  }

protected:
  void DoLoad() override;
  void DoAfterLoad() override;

private:
  // Exceptions "Incorrect count for prescribed conditions: %d", "... values: %d",
  // for conditions without values or values without conditions "Staged user
  // feature "%s" in phase %d has prescribed conditions but no values." (or the
  // other way round), for a node listed twice "Staged user feature "%s" in
  // phase %d lists node %d twice.".
  void ReadNodeDisplacements(const TFMOStagedUserFeature& AFeature, const TQvxIntegerList& ANodes,
                             std::map<std::int32_t, TNodePrescribedDisplacement>& ATable) const;
  void AddFixations(std::int32_t ANodeNumber, const TNodePrescribedDisplacement& ARecord);
  void CreateFixity(const std::set<std::int32_t>& ANodes);

  // Owning until handed over to the phase data.
  TStructureList FPrescribedDisplacements{true};
  TStructureList FFixities{true};
  std::map<std::int32_t, TNodePrescribedDisplacement> FNodePrescribedDisplacementDictionary;
  std::array<std::vector<std::int32_t>, 3> FFixations;
  TGUID FNDM_GUID;
  std::set<std::int32_t> FFixityNodes;
};

// Point, line and distributed loads, rebuilt from the load features with a
// state in the phase; each feature's structures go to the type its element
// dimension maps to, numbered and chained on over the features as the mesh
// loader numbers them. A load of elements that map to no type (fsNone) is read
// and then dropped. Types without a load feature in the phase keep their
// structures. Of the instances of one phase load (one per load type) only the
// one of the load type the phase loader meets first rebuilds them: the others
// would build the same structures again.
class TLoadsLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TLoadsLoader, TNDMFeatureDataLoader)

public:
  static bool DoSupports(TStructureType AStructureType) {
    return AStructureType == TStructureType::fsDistLoad || AStructureType == TStructureType::fsLineLoad ||
           AStructureType == TStructureType::fsPointLoad;
  }

  // Whether this instance is the one that rebuilds the loads of its phase load:
  // its type is the first load type of the phase data's structure table (in the
  // table's order), or the table holds none.
  bool RebuildsTheLoads() const;
  // The structures collected for a type (null when none were); for tests.
  const TStructureList* Collected(TStructureType AStructureType) const {
    const auto found = FLoadDictionary.find(AStructureType);
    return found == FLoadDictionary.end() ? nullptr : found->second.get();
  }

protected:
  void DoLoad() override;
  void DoAfterLoad() override;

private:
  // Per type the new structures, owned until handed over.
  std::map<TStructureType, std::unique_ptr<TStructureList>> FLoadDictionary;
};

// External water loads, rebuilt from the phase's water load boundary features
// with one force record per node.
class TExternalWaterLoadBoundaryLoader {
public:
  TExternalWaterLoadBoundaryLoader() = delete;
  static void Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
};

// Hands the owned structures of ACollection over to the phase data as its
// structures of the type (ReplaceStructures). Without an all-structures list
// to own them nothing is replaced and the collection keeps them.
void HandOverStructures(TStructureType AStructureType, TStructureList& ACollection, TPhaseLoaderData& APhaseData);

}  // namespace qvx
