// The pieces of one mesh at one step for the ParaView export: the nodal piece
// of the soil or structure entities (separate nodes, so values keep their
// jumps between elements), the stress-point piece (every stress point a vertex
// cell) and geometry-only pieces; which stored results become arrays, their
// VTK types and widths (two components are written as three), names and
// units, and the mesh entity's name on every cell.
//
// Pieces own every buffer their arrays point into; nothing is copied on the
// way to the writer but the widening of two-component results.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/FacadeManagedDataStressPointTransformer.h"
#include "projectdb/FacadeManagedDataTransformer.h"
#include "projectdb/FacadeManagedSupport.h"
#include "projectdb/ProjectDBTypes.h"
#include "projectdb/StepResultIndexer.h"
#include "features/export/VtkPieceWithAssociatedMemory.h"

namespace qvx {

class TProjectDBFacade_Abstract;
class TFMDNodeCoordinates;
class TFMOMesh;
class TFMOMeshEntity;
class TFMOMeshEntityResult;
class TFMOPhase;
class TFMOStep;

// Which entities a nodal piece takes.
enum TMeshEntityType : std::uint8_t { metBoth, metSoil, metStructure };

using TResultVariableSet = std::set<TProjectDB::TResultVariable>;
// The variables a user chose; none: every exportable one.
using TOptionalResultVariables = std::optional<TResultVariableSet>;
// The units label of a variable's arrays (empty: none).
using TResultUnitsLabelFunc = std::function<std::string(TProjectDB::TResultVariable)>;
using TMeshEntityFilter = std::function<bool(const TFMOMeshEntity&)>;

// Variables that are exported only when a selection names them.
class TNonExportableVariables {
public:
  TNonExportableVariables() = delete;
  static bool Contains(TProjectDB::TResultVariable AVariable) {
    return AVariable == TProjectDB::rvIncrementalElasticDisplacement;
  }
};

// The hidden toggle ENABLE_NDM, read once when the export is initialised
// (derived results without a data layout are taken only with it).
void initializeParaViewExport();
bool ParaViewExportNDMEnabled();

class TNrComponentExtender {
public:
  TNrComponentExtender() = delete;
  // A new buffer of (values div ANrOldComponents) items of ANrNewComponents
  // values, each item's values first and zeros after. Exceptions "Fatal error,
  // TNrComponentExtender.ExtendNrComponents<T>: ..." for fewer new than old
  // components, no buffer or an empty one (and for no old components).
  template <class T>
  static std::unique_ptr<TDataOwningStrategy> ExtendNrComponents(const TDataOwningStrategy* AResultToBeExtended,
                                                                 std::uint64_t ANrOldComponents,
                                                                 std::uint64_t ANrNewComponents);
};

bool IsSoilMeshEntity(const TFMOMeshEntity& AMeshEntity);
bool MatchesMeshEntityType(const TFMOMeshEntity& AMeshEntity, TMeshEntityType AMeshEntityType);
bool IsDerivedResultWithoutDataLayout(const TFMOMeshEntityResult& AResult);

// Exception "Error unhandled data layout %d" unless ADataLayout is dlNodal,
// dlStressPoint or dlSmoothNodal. AAllStoredPerUniqueNode, when given, tells
// whether every result taken lies in the database once per node. AEntities,
// when given, takes the results of the entities it accepts only.
void GetStepResultIndexersInto(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep,
                               const TOptionalResultVariables& AResultVariables, TProjectDB::TDataLayout ADataLayout,
                               TMeshEntityType AMeshEntityType, std::vector<TStepResultIndexer>& AList,
                               bool* AAllStoredPerUniqueNode = nullptr, const TMeshEntityFilter& AEntities = {});

// One kind of structure of a step's structure pieces: the entities that carry the same results in the layout, each
// kind a piece of its own, so that no array of a piece lacks values where its structures have none (a plate's forces
// beside an anchor's). Name: empty when the step has one kind (its piece is "structure"), else the structure types
// of the kind's features ("Plate", "NodeToNodeAnchor"; "Structure" without any), with "_2", "_3" for a name again.
struct TStructureKind {
  std::string Name;
  std::vector<TFMOMeshEntity*> Entities;
};
// The kinds of the structure entities a piece of the step takes in the layout, nodal or stress points (those active
// in its phase, all in mesh-entities mode) in the order of their first entity; an entity without results in the
// layout is in none.
std::vector<TStructureKind> GetStructureKinds(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep,
                                              const TOptionalResultVariables& AResultVariables,
                                              TProjectDB::TDataLayout ADataLayout, bool AMeshEntitiesMode);

// The geometry of the nodal and stress-point pieces (points, cells, entity names and the transformer that puts a
// step's results on its points), made for the first step that has such a piece and shared by the pieces of that
// kind in every later step whose phase has the same entities: the entities a piece takes depend on its phase only.
// The writer keeps the geometry's encoding, so each step's file holds the same bytes for it, compressed once.
class TPieceGeometries {
public:
  template <class TTransformer>
  struct TGeometry {
    std::vector<TFMOMeshEntity*> Entities;  // the entities taken, in order
    std::unique_ptr<TTransformer> Transformer;
    std::shared_ptr<TVtkPieceWithAssociatedMemory> Piece;
  };
  // The last nodal geometry by entity kind, whether the points are the mesh nodes and the kind of structure.
  std::map<std::tuple<TMeshEntityType, bool, std::string>, TGeometry<TFacadeManagedDataNodalTransformer_Base>> Items;
  // The last stress-point geometry by entity kind and the kind of structure.
  std::map<std::tuple<TMeshEntityType, std::string>, TGeometry<TFacadeManagedDataStressPointTransformer>> StressPoints;
  // The bytes of the last piece of each kind (what the next one of the kind is expected to take) and the entities
  // of the phase they were gathered for: a phase of other entities may make new geometries, and expects nothing.
  std::map<std::string, std::uint64_t> Expected;
  std::vector<TFMOMeshEntity*> ExpectedFor;
  // Frees the values of the geometries written so far: later files take their kept encoding.
  void ReleaseWrittenBuffers() {
    for (auto& [key, geometry] : Items)
      if (geometry.Piece) geometry.Piece->ReleaseWrittenBuffers();
    for (auto& [key, geometry] : StressPoints)
      if (geometry.Piece) geometry.Piece->ReleaseWrittenBuffers();
  }
};

// Null when no result or no entity is there for the piece. With
// ASharedNodes, a dlNodal piece whose results all lie in the database once per
// node gets one point per mesh node (a connected mesh) instead of separate
// nodes per element. With AStructureKind, the piece of that kind's entities
// alone (its arrays named as in a piece of all the kinds).
//
// A stress-point piece takes the entities of AMeshEntityType (and of
// AStructureKind, when given) that hold one of the step's stress-point results
// it takes: an entity without any (a plate whose triangles have stress points
// the calculation gave no values) is in no stress-point piece. Its arrays are
// named as in a piece of every entity's stress-point results, so that the
// pieces of one step name an array alike.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateNodalMeshPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const TOptionalResultVariables& AResultVariables, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    TProjectDB::TDataLayout ADataLayout, const TResultUnitsLabelFunc& AUnits = {}, bool ASharedNodes = false,
    TPieceGeometries* AGeometries = nullptr, const TStructureKind* AStructureKind = nullptr);
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateStressPointMeshPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const TOptionalResultVariables& AResultVariables, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits = {}, TPieceGeometries* AGeometries = nullptr,
    const TStructureKind* AStructureKind = nullptr);
// AStructureKind: the kind's entities alone; ANames: the arrays' names (by default those of AList).
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateMeshPieceFromStepResultIndexers_Nodal(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const std::vector<TStepResultIndexer>& AList, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits = {}, bool ACommonNodes = false, TPieceGeometries* AGeometries = nullptr,
    const TStructureKind* AStructureKind = nullptr, const TUniqueResultNames* ANames = nullptr);
// The entities of AMeshEntityType (and of AStructureKind) that hold a result of AList at the step.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateMeshPieceFromStepResultIndexers_StressPoint(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const std::vector<TStepResultIndexer>& AList, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits = {}, TPieceGeometries* AGeometries = nullptr,
    const TStructureKind* AStructureKind = nullptr, const TUniqueResultNames* ANames = nullptr);

std::unique_ptr<TFacadeManagedDataNodalTransformer_SeparateNodes> CreateSeparateNodesTransformer(
    std::uint64_t AMeshNodeCount);
// One point per mesh node, shared by the elements that meet there.
std::unique_ptr<TFacadeManagedDataNodalTransformer_CommonNodes> CreateCommonNodesTransformer(
    std::uint64_t AMeshNodeCount);
// Gives the transformer the mesh's entities (all, or those active in APhase)
// that AFilter (if any) takes; true when at least one was given.
bool AddMeshEntitiesToTransformer(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOPhase* APhase,
                                  bool AAllEntities, const TMeshEntityFilter& AFilter,
                                  TFacadeManagedDataTransformer_Abstract& ATransformer);
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateNodalGeometryPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, const TFMDNodeCoordinates& ANodeCoordinates,
    TFacadeManagedDataNodalTransformer_Base& ATransformer);
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateStressPointGeometryPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFacadeManagedDataStressPointTransformer& ATransformer,
    const TFMDNodeCoordinates& ANodeCoordinates);
// "MeshEntityName": per cell, the name of its entity (a text array).
void AddMeshEntityNameArray(TFacadeManagedDataTransformer_Abstract& ATransformer,
                            TVtkPieceWithAssociatedMemory& APiece);

using TExportResultBLOBCreator = std::function<std::unique_ptr<TDataOwningStrategy>(std::uint64_t& ANrComponents)>;
// The creator's buffer (null when it makes none); two components are widened
// to three (ANrComponents then 3), the two-component buffer freed. Exception
// "Unsupported DataInterpretation encountered: %d" for widening a buffer of no
// numeric interpretation.
std::unique_ptr<TDataOwningStrategy> CreateExportResultBLOB(TProjectDB::TDataInterpretation ADataInterpretation,
                                                            std::uint64_t& ANrComponents,
                                                            const TExportResultBLOBCreator& ACreator);

}  // namespace qvx
