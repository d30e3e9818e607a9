/*
 * Turns the rows of a project database into the object model and writes new rows together with
 * their objects. Rows come from the SQLite gateway behind Api(), objects are made by Factory() and
 * found again through Manager() and Cache(). A project is read top down (properties, meshes,
 * materials, phases, staged user features, results), because the later stages look up objects
 * which the earlier ones registered. Bulk values are not part of that walk: the DoCreate...Data
 * methods fetch them one object at a time. DoConnect has to succeed first, since Api() raises
 * without a connection.
 */
#include "projectdb/ProjectDBFacade.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/HiddenSettings.h"
#include "runtime/Format.h"
#include "platform/tabulon/TabulonApi.h"
#include "projectdb/SQLiteApi.h"

namespace qvx {

using namespace TProjectDB;

namespace project_db_facade {

// The reverse of Of, for enumeration values handed to the gateway in inserts and queries.
template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// A stored id as a value of the enumeration. An id wider than the enumeration
// would be cut to another value (and, for a result, find another row's values):
// it is refused.
template <class E>
E Of(TDBId AId) {
  // With an unsigned 8-bit underlying type the limit is 255: an id of 256 would be cut to 0 and is
  // refused instead. Only the width is checked here, not whether an enumerator has the value.
  if (AId > std::numeric_limits<std::underlying_type_t<E>>::max())
    throw EProjectDBFacade(Format("The database holds %d where a value of %d bits belongs",
                                  {AId, static_cast<std::int32_t>(8 * sizeof(std::underlying_type_t<E>))}));
  return FromDatabaseId<E>(AId);
}

[[noreturn]] void RangeError() { throw ERangeError("Range check error"); }

// Narrows a size or count for 32-bit parameters: 2147483647 passes, while 2147483648 raises
// ERangeError rather than turning negative.
std::int32_t Int32(std::uint64_t AValue) {
  if (AValue > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) RangeError();
  return static_cast<std::int32_t>(AValue);
}

// The rows of one parameter walk, made so that every parameter is made after
// its parent: a parent whose row comes later is made first; a parent no row of
// the walk has gets a placeholder (APlaceholder). A parameter among its own
// ancestors raises EProjectDBFacade naming it.
template <class T, class TRow, class FMake, class FPlaceholder>
void MakeInParentOrder(const std::vector<TRow>& ARows, const char* AKind, FMake&& AMake, FPlaceholder&& APlaceholder) {
  std::unordered_map<TDBId, std::size_t> rowOf;
  // emplace keeps the first row of an id. A later row with the same id makes no object either,
  // because the id counts as made by the time the main loop reaches it.
  for (std::size_t i = 0; i < ARows.size(); ++i) rowOf.emplace(ARows[i].Id, i);
  std::unordered_map<TDBId, T*> made;
  // Marks the rows of the climb under way. The marks are taken back while the chain is made, so
  // meeting a marked parent always means a circle within the current climb.
  std::vector<bool> onChain(ARows.size(), false);
  std::vector<std::size_t> chain;
  for (std::size_t first = 0; first < ARows.size(); ++first) {
    if (made.contains(ARows[first].Id)) continue;
    // Climb to the first ancestor that is made or has no row of its own.
    chain.assign(1, first);
    onChain[first] = true;
    for (;;) {
      const TRow& row = ARows[chain.back()];
      if (row.Parent == NullDBId || made.contains(row.Parent)) break;
      const auto parent = rowOf.find(row.Parent);
      if (parent == rowOf.end()) break;
      // A row that names itself as parent is caught here too, as its own mark is set before the
      // climb begins.
      if (onChain[parent->second])
        throw EProjectDBFacade(Format("%s %d is among its own parents", {AKind, ARows[parent->second].Id}));
      onChain[parent->second] = true;
      chain.push_back(parent->second);
    }
    // The chain runs from child to ancestor, so it is made from its end. For rows 3 (parent 2), 2
    // (parent 1) and 1 (no parent) the chain is 3, 2, 1 and the objects are made as 1, 2, 3; the
    // main loop then finds 2 and 1 made and passes over them.
    for (std::size_t k = chain.size(); k-- > 0;) {
      const TRow& row = ARows[chain[k]];
      onChain[chain[k]] = false;
      T* parent = nullptr;
      if (row.Parent != NullDBId) {
        const auto it = made.find(row.Parent);
        // Only the topmost row of a chain can get here without a made parent, since each lower
        // row's parent was made one turn earlier. The placeholder is recorded under the absent
        // parent's id, so that further children of that parent share it instead of getting one
        // each.
        parent = it != made.end() ? it->second : (made[row.Parent] = APlaceholder(row.Parent, row));
      }
      made[row.Id] = AMake(row, parent);
    }
  }
}

// One enumerated phase parameter, kept until the walk is complete. The fields are filled by
// position and several have the same type, so a swapped pair would still compile: here Creator
// comes before Type, in TSUFParameterRow it is the other way round.
struct TPhaseParameterRow {
  TDBId Id = NullDBId;
  TDBId Creator = 0;
  TDBId Type = 0;
  TDBId Parent = NullDBId;
  // NullDBId stands for no stored interpretation; ReadPhaseParameters turns it into diNone.
  TDBId Interpretation = NullDBId;
};

// Serves both the global and the phase parameters of staged user features. ReadSUFParameters fills
// it by position, so the field order has to follow the initializer there.
struct TSUFParameterRow {
  TDBId Id = NullDBId;
  TDBId Type = 0;
  TDBId Creator = 0;
  std::uint64_t ComponentSize = 0;
  TDBId Layout = 0;
  TDBId Interpretation = 0;
  TDBId Parent = NullDBId;
};

}  // namespace project_db_facade

using namespace project_db_facade;

TProjectDBFacade::TProjectDBFacade() = default;

// The gateway is released while the other members and the base class still exist.
TProjectDBFacade::~TProjectDBFacade() { FSQLiteApi.reset(); }

// Makes use without a connection raise instead of dereferencing null. The read-transaction methods
// test FSQLiteApi themselves, because without a connection they have to do nothing rather than
// raise.
TSQLiteApi_Abstract& TProjectDBFacade::Api() {
  if (!FSQLiteApi) throw EProjectDBFacade("The project database is not connected.");
  return *FSQLiteApi;
}

// --- connection ---

TDBFacade::TDBConnectionState TProjectDBFacade::DoConnect(const std::string& ADatabaseFileName, bool AReadOnly) {
  // A second call keeps the database already open; the file name and mode it passes are not looked
  // at. Changing the file takes a DoDisconnect first.
  if (FSQLiteApi) return TDBFacade::dbsConnected;
  auto api = std::make_unique<TSQLiteApi>();
  // The gateway becomes a member only after the file is open. A failed open therefore leaves the
  // facade unconnected, and the local gateway is destroyed on return.
  if (api->OpenDatabase(ADatabaseFileName, AReadOnly) != 0) return TDBFacade::dbsNotConnected;
  FSQLiteApi = std::move(api);
  return TDBFacade::dbsConnected;
}

void TProjectDBFacade::DoDisconnect() {
  FSQLiteApi.reset();
  // Ends still owed for read transactions of the closed connection then do nothing in
  // DoEndReadTransaction, even after a new connection is made.
  FReadTransactions = 0;
  // These ids belong to the closed file; in another one the same id may name an entity with
  // elements.
  FEmptyMeshEntities.clear();
}

// --- projects ---

void TProjectDBFacade::DoReadAllProjects() {
  // Projects whose GUID is in the store already are passed over, so a repeated call does not make
  // a second object for them.
  Api().EnumerateProjects([&](TDBId AProjectID, const TGUID& AIdentification) {
    if (!Manager().GetProjectByGuid(AIdentification)) ReadProject(AProjectID, AIdentification);
  });
}

// Reads the first project that is not in the store yet. The callback cannot report that it is
// done, so the test on project makes it ignore the later rows. Null comes back when there is no
// project or each one is in the store.
TFMOProject* TProjectDBFacade::DoReadProject() {
  TFMOProject* project = nullptr;
  Api().EnumerateProjects([&](TDBId AProjectID, const TGUID& AIdentification) {
    if (!project && !Manager().GetProjectByGuid(AIdentification)) project = ReadProject(AProjectID, AIdentification);
  });
  return project;
}

TFMOProject* TProjectDBFacade::DoReadProjectByGUID(const TGUID& AIdentification) {
  TDBId id = NullDBId;
  try {
    id = Api().GetProjectIDFromGUID(AIdentification);
  } catch (const ESQLiteApi& e) {
    // No project with that identification.
    if (e.Status() == TABULON_NOT_FOUND) return nullptr;
    // Another status is a failed look-up, not an absent project, and the caller has to be able to
    // tell the two apart.
    throw;
  }
  return ReadProject(id, AIdentification);
}

// Reads a new project only as far as its meshes and phases: no properties, materials, staged user
// features or results. Mesh entities, steps, phase parameters and auxiliary phases still come
// along, through ReadMesh and ReadPhase.
TFMOProject* TProjectDBFacade::DoReadProjectForStatusCheck() {
  TFMOProject* project = nullptr;
  Api().EnumerateProjects([&](TDBId AProjectID, const TGUID& AIdentification) {
    if (project || Manager().GetProjectByGuid(AIdentification)) return;
    project = Factory().CreateProject(AProjectID, AIdentification);
    ReadMeshesOfProject(project);
    ReadPhasesOfProject(project);
  });
  return project;
}

TFMOProject* TProjectDBFacade::ReadProject(TDBId AProjectID, const TGUID& AIdentification) {
  TFMOProject* project = Factory().CreateProject(AProjectID, AIdentification);
  ReadProjectPropertiesOfProject(project);
  ReadMeshesOfProject(project);
  ReadMaterialsOfProject(project);
  ReadPhasesOfProject(project);
  // Needs the three reads before it: a feature lies on a mesh entity, and its states belong to
  // phases and name their materials by GUID.
  ReadStagedUserFeatures(project);
  // One array serves both passes, so the mesh-entity results of all phases are read before the
  // first meshless result.
  const std::vector<TFMOPhase*> phases = EnumeratePhasesOfProject(project).ToArray();
  for (TFMOPhase* phase : phases) ReadMeshEntityResultsOnPhase(phase);
  for (TFMOPhase* phase : phases) ReadMeshlessResultsOnPhase(phase);
  return project;
}

void TProjectDBFacade::ReadProjectPropertiesOfProject(TFMOProject* AProject) {
  Api().EnumerateProjectProperties(FMOIdOf(AProject),
                                   [&](TDBId AID, std::uint64_t, TDBId AType, TDBId AInterpretation) {
                                     Factory().CreateProjectProperties(AID, AProject, Of<TProjectProperties>(AType),
                                                                       Of<TDataInterpretation>(AInterpretation));
                                   });
}

// --- meshes ---

void TProjectDBFacade::ReadMeshesOfProject(TFMOProject* AProject) {
  Api().EnumerateMeshes(FMOIdOf(AProject), [&](TDBId AMeshID, std::int32_t ADimension, std::int32_t ANodeCount) {
    // ReadMesh casts the count to an unsigned type, where -1 would become 18446744073709551615
    // nodes.
    if (ANodeCount < 0) RangeError();
    ReadMesh(AProject, AMeshID, ADimension, ANodeCount);
  });
}

// Also called by DoInsertMesh, so an inserted mesh goes through the same walk over its entities as
// a stored one. The node count must not be negative here; both callers check it.
TFMOMesh* TProjectDBFacade::ReadMesh(TFMOProject* AProject, TDBId AMeshID, std::int32_t ADimension,
                                     std::int32_t ANodeCount) {
  TFMOMesh* mesh = Factory().CreateMesh(AMeshID, AProject, ADimension, static_cast<std::uint64_t>(ANodeCount));
  ReadMeshEntitiesOfMesh(mesh);
  return mesh;
}

// Works in two passes. All entities of the mesh are made first and their connections read
// afterwards, because ReadConnectionsOfMeshEntity drops a connection whose other end is not in the
// store yet.
void TProjectDBFacade::ReadMeshEntitiesOfMesh(TFMOMesh* AMesh) {
  std::vector<TFMOMeshEntity*> entities;
  Api().EnumerateMeshEntities(FMOIdOf(AMesh), [&](TDBId AID, const std::string& AName, TDBId ACreator, TDBId AType,
                                                  TDBId AApplication, std::uint64_t AComponentCount) {
    if (AComponentCount == 0) {
      // Remembered so that a feature or result on this entity can later be skipped as harmless; an
      // id that is neither here nor in the store raises there.
      FEmptyMeshEntities.insert(AID);
      return;
    }
    // An entity already in the store keeps its object and its attributes; only its connections are
    // read again.
    TFMOMeshEntity* entity = Manager().GetMeshEntityByID(AID);
    if (!entity) {
      // The type is made before the entity, whose object takes a pointer to it.
      TFMOMeshComponentType* type = ReadMeshComponentType(AType);
      if (!type)
        throw EProjectDBFacade(
            Format("Mesh entity \"%s\" (id %d) has mesh component type %d, which the database does not know",
                   {AName, AID, AType}));
      entity = Factory().CreateMeshEntity(AID, AMesh, type, AName, AComponentCount, Of<TCreator>(ACreator),
                                          Of<TApplication>(AApplication));
    }
    entities.push_back(entity);
  });
  for (TFMOMeshEntity* entity : entities) ReadConnectionsOfMeshEntity(entity);
}

void TProjectDBFacade::ReadConnectionsOfMeshEntity(TFMOMeshEntity* AMeshEntity) {
  // Asks for each kind of connection separately. The cast below relies on the enumeration running
  // from 0 to ValueCount - 1 without gaps.
  for (std::size_t type = 0; type < ValueCount<TInterconnectivityType>(); ++type) {
    const auto connection = static_cast<TInterconnectivityType>(type);
    Api().EnumerateConnectedMeshEntities(FMOIdOf(AMeshEntity), type, [&](TDBId AConnectedID) {
      TFMOMeshEntity* connected = Manager().GetMeshEntityByID(AConnectedID);
      // Entities not in the store are left out; a connection read before is not listed twice.
      if (connected && !Cache().GetConnectedMeshEntitiesofSource(AMeshEntity, connection).Contains(connected))
        AddMeshEntityConnection(AMeshEntity, connected, connection);
    });
  }
}

// The store serves as a cache: of the entities sharing a type, only the first one causes a query.
// Null means the database has no such row, and ReadMeshEntitiesOfMesh then raises with the name of
// the entity that asked.
TFMOMeshComponentType* TProjectDBFacade::ReadMeshComponentType(TDBId AMeshComponentTypeID) {
  if (TFMOMeshComponentType* type = Manager().GetMeshComponentTypeByID(AMeshComponentTypeID)) return type;
  std::string description;
  TDBId elementType = 0, method = 0;
  if (!Api().GetMeshComponentType(AMeshComponentTypeID, description, elementType, method)) return nullptr;
  return Factory().CreateMeshComponentType(AMeshComponentTypeID, description, Of<TMeshElementType>(elementType),
                                           Of<TIntegrationMethodType>(method));
}

// --- materials ---

void TProjectDBFacade::ReadMaterialsOfProject(TFMOProject* AProject) {
  const TDBId project = FMOIdOf(AProject);
  // The gateway takes this id as a signed number, in which anything above 2^63 - 1 would turn
  // negative.
  if (project > static_cast<TDBId>(std::numeric_limits<std::int64_t>::max())) RangeError();
  Api().EnumerateMaterials(static_cast<std::int64_t>(project), [&](TDBId AID, const std::string& AName,
                                                                   const TGUID& AGUID, std::uint64_t, TDBId AParent) {
    // Rows with a parent are skipped here and read below, when the root object they are attached
    // to exists.
    if (AParent != NullDBId) return;
    TFMOMaterial* root = ReadMaterial(AProject, AID, AName, AGUID, nullptr);
    if (AID > static_cast<TDBId>(std::numeric_limits<std::int64_t>::max())) RangeError();
    // Children of the root; their children are not read.
    Api().EnumerateChildMaterials(static_cast<std::int64_t>(AID), [&](TDBId AChildID, const std::string& AChildName,
                                                                      const TGUID& AChildGUID, std::uint64_t, TDBId) {
      ReadMaterial(AProject, AChildID, AChildName, AChildGUID, root);
    });
  });
}

// Serves roots, their children and freshly inserted materials; AParentMaterial is null for a root.
// The parameters are read right away, their values only later through
// DoCreateMaterialParameterData.
TFMOMaterial* TProjectDBFacade::ReadMaterial(TFMOProject* AProject, TDBId AMaterialID, const std::string& AName,
                                             const TGUID& AGUID, TFMOMaterial* AParentMaterial) {
  // Phase states name their materials by GUID: two of one GUID cannot be told apart.
  if (const TFMOMaterial* other = Manager().GetMaterialByGUID(AGUID))
    throw EProjectDBFacade(
        Format("Materials %d and %d have the same GUID %s", {FMOIdOf(other), AMaterialID, GUIDToString(AGUID)}));
  TFMOMaterial* material = Factory().CreateMaterial(AMaterialID, AProject, AName, AGUID, AParentMaterial);
  ReadMaterialParameters(material);
  return material;
}

void TProjectDBFacade::ReadMaterialParameters(TFMOMaterial* AMaterial) {
  // The parameter's own id comes last in this enumeration, whereas the other row enumerations here
  // pass the id first.
  Api().EnumerateMaterialParameters(
      FMOIdOf(AMaterial), [&](std::uint64_t, TDBId AType, TDBId AInterpretation, TDBId AParameterID) {
        Factory().CreateMaterialParameter(AParameterID, AMaterial, Of<TMaterialParameterType>(AType),
                                          Of<TDataInterpretation>(AInterpretation));
      });
}

// --- phases ---

void TProjectDBFacade::ReadPhasesOfProject(TFMOProject* AProject) {
  std::vector<TPhaseDescription> descriptions;
  // Lists the children of each parent id as places in descriptions. Places stay valid while that
  // vector grows, pointers to its elements would not.
  std::unordered_map<TDBId, std::vector<std::size_t>> children;
  Api().EnumeratePhases(FMOIdOf(AProject),
                        [&](TDBId AID, std::int32_t ANumber, const std::string& AName, TDBId AParent, TDBId AType) {
                          // The size before the push is the place which the next line fills;
                          // swapping the two lines would make each entry point one too far.
                          children[AParent].push_back(descriptions.size());
                          descriptions.push_back({AParent, ANumber, AID, AName, AType});
                        });
  // Parent id 0 marks the initial phase. A project without any phase has no such list and raises
  // as well, just as one with two initial phases does.
  const auto roots = children.find(0);
  if (roots == children.end() || roots->second.size() != 1)
    throw EProjectDBFacade("Phase reading failed: Number of root nodes is not 1");
  // Siblings by number, equal numbers by id; the tree depth first, parents before children.
  for (auto& [parent, list] : children)
    std::sort(list.begin(), list.end(), [&](std::size_t A, std::size_t B) {
      const TPhaseDescription& a = descriptions[A];
      const TPhaseDescription& b = descriptions[B];
      return a.Number != b.Number ? a.Number < b.Number : a.PhaseID < b.PhaseID;
    });
  // A stack in place of recursion, so a long chain of phases does not deepen the call stack. Each
  // entry carries the parent's object, which exists by then because children are pushed only after
  // their parent was read.
  std::vector<std::pair<std::size_t, TFMOPhase*>> pending{{roots->second.front(), nullptr}};
  std::unordered_set<TDBId> read;
  while (!pending.empty()) {
    const auto [index, parent] = pending.back();
    pending.pop_back();
    const TPhaseDescription& description = descriptions[index];
    // A second row with an id already read makes no second phase. This also ends the walk when
    // repeated ids would lead it back to a phase it came from.
    if (!read.insert(description.PhaseID).second) continue;
    TFMOPhase* phase = ReadPhase(description, parent, AProject);
    const auto below = children.find(description.PhaseID);
    // An id of 0 would find the list of root phases and take them for its own children.
    if (below == children.end() || description.PhaseID == 0) continue;
    // Pushed in reverse because the stack gives back the last entry first. With children 2 and 3
    // of phase 1, 3 is pushed before 2, so 2 and all phases below it are read before 3.
    for (auto it = below->second.rbegin(); it != below->second.rend(); ++it) pending.emplace_back(*it, phase);
  }
  // A phase the tree does not reach (its parent a phase the project does not hold, or a circle of parents) would be
  // left out with its steps without a word: a row that leads to no row is damage.
  for (const TPhaseDescription& description : descriptions)
    if (!read.contains(description.PhaseID))
      throw EProjectDBFacade(
          Format("Phase reading failed: phase %d \"%s\" (id %d) lies below phase id %d, which is "
                 "no phase of the tree of the project's initial phase",
                 {description.Number, description.Name, description.PhaseID, description.ParentPhaseID}));
}

// Reads what belongs to the phase alone. Its results and feature states are left to later passes
// of ReadProject, as they need more than the phase to be in the store.
TFMOPhase* TProjectDBFacade::ReadPhase(const TPhaseDescription& ADescription, TFMOPhase* AParentPhase,
                                       TFMOProject* AProject) {
  TFMOPhase* phase =
      Factory().CreatePhase(ADescription.PhaseID, AProject, AParentPhase, ADescription.Number, ADescription.Name);
  ReadStepsOfPhase(phase);
  ReadPhaseParameters(phase);
  ReadAuxiliaryPhases(phase);
  return phase;
}

void TProjectDBFacade::ReadAuxiliaryPhases(TFMOPhase* AMainPhase) {
  ReadAuxiliaryPhasesOfPhaseType(AMainPhase, phtPreview);
  ReadAuxiliaryPhasesOfPhaseType(AMainPhase, phtInitialCondition);
}

// Reads the one auxiliary phase of the given type, if there is one. Should the enumeration give
// several rows, the last one counts.
void TProjectDBFacade::ReadAuxiliaryPhasesOfPhaseType(TFMOPhase* AMainPhase, TPhaseType APhaseType) {
  TDBId id = NullDBId;
  TDBId type = NullDBId;
  Api().EnumerateAuxiliaryPhases(FMOIdOf(AMainPhase), Id(APhaseType),
                                 [&](TDBId AID, std::int32_t, const std::string&, TDBId, TDBId APhaseTypeID) {
                                   id = AID;
                                   type = APhaseTypeID;
                                 });
  // Nothing is made when no row came, or when the row is of another type than the one asked for.
  if (id == NullDBId || type != Id(APhaseType)) return;
  TFMOPhase* phase = Factory().CreateAuxiliaryPhase(id, AMainPhase, APhaseType);
  if (!phase) return;
  ReadPhaseParameters(phase);
  ReadStepsOfPhase(phase);
  // The link is set last, so an exception while reading parameters or steps does not leave a
  // half-read phase attached. From here on WithAuxiliaryPhases includes it.
  AMainPhase->SetAuxiliaryPhase(APhaseType, phase);
}

void TProjectDBFacade::ReadStepsOfPhase(TFMOPhase* APhase) {
  Api().EnumerateSteps(FMOIdOf(APhase),
                       [&](TDBId AID, std::int32_t ANumber) { Factory().CreateStep(AID, APhase, ANumber); });
}

void TProjectDBFacade::ReadPhaseParameters(TFMOPhase* APhase) {
  // Collected before any object is made, as a child's row may come ahead of its parent's.
  std::vector<TPhaseParameterRow> rows;
  Api().EnumeratePhaseParameters(FMOIdOf(APhase), [&](TDBId AID, TDBId ACreator, TDBId AType, TDBId AParent,
                                                      std::uint64_t, TDBId AInterpretation) {
    rows.push_back({AID, ACreator, AType, AParent, AInterpretation});
  });
  MakeInParentOrder<TFMOPhaseParameter>(
      rows, "Phase parameter",
      [&](const TPhaseParameterRow& ARow, TFMOPhaseParameter* AParent) {
        // NullDBId is sorted out before Of, which would otherwise judge it as a value of the
        // enumeration.
        const TDataInterpretation interpretation =
            ARow.Interpretation == NullDBId ? diNone : Of<TDataInterpretation>(ARow.Interpretation);
        return Factory().CreatePhaseParameter(ARow.Id, APhase, Of<TPhaseParameterType>(ARow.Type),
                                              Of<TCreator>(ARow.Creator), interpretation, AParent);
      },
      [&](TDBId AParentID, const TPhaseParameterRow& AChild) {
        // No row describes this parent, so it borrows type and creator from the first child that
        // names it and gets no interpretation and no parent of its own.
        return Factory().CreatePhaseParameter(AParentID, APhase, Of<TPhaseParameterType>(AChild.Type),
                                              Of<TCreator>(AChild.Creator), diNone, nullptr);
      });
}

// --- staged user features ---

void TProjectDBFacade::ReadStagedUserFeatures(TFMOProject* AProject) {
  for (TFMOMesh* mesh : EnumerateMeshesOfProject(AProject).ToArray()) {
    Api().EnumerateStagedUserFeaturesOfMesh(FMOIdOf(mesh), [&](TDBId AID, const std::string& AName,
                                                               const TGUID& AIdentification, TDBId AMeshEntityID,
                                                               TDBId AStructureTypeID) {
      TFMOMeshEntity* entity = Manager().GetMeshEntityByID(AMeshEntityID);
      // A feature of no element (a soil whose every cell another feature took) is no feature of the mesh.
      if (!entity && FEmptyMeshEntities.contains(AMeshEntityID)) return;
      if (!entity)
        throw EProjectDBFacade(Format("Staged user feature \"%s\" (id %d) lies on mesh entity %d, which was not read",
                                      {AName, AID, AMeshEntityID}));
      TFMOStagedUserFeature* feature = ReadStagedUserFeature(AID, AName, AIdentification, entity, AStructureTypeID);
      // Every feature is tried in every phase and its auxiliary phases; a pair without a state
      // makes no object. Ten features in twenty phases without auxiliary ones give 200 calls, each
      // with at least two gateway queries.
      for (TFMOPhase* phase : EnumeratePhasesOfProject(AProject).ToArray())
        for (TFMOPhase* each : WithAuxiliaryPhases(phase)) ReadStagedUserFeaturePhaseState(each, feature);
    });
  }
}

// Makes the feature and its global parameters but no phase states: ReadStagedUserFeatures adds
// those for stored features, DoInsertStagedUserFeaturePhaseState for new ones.
TFMOStagedUserFeature* TProjectDBFacade::ReadStagedUserFeature(TDBId AFeatureID, const std::string& AName,
                                                               const TGUID& AIdentification,
                                                               TFMOMeshEntity* AMeshEntity, TDBId AStructureTypeID) {
  TFMOStagedUserFeature* feature =
      Factory().CreateStagedUserFeature(AFeatureID, AName, AIdentification, AMeshEntity, AStructureTypeID);
  ReadSUFGlobalParameters(feature);
  return feature;
}

namespace project_db_facade {

// The walk shared by both kinds of feature parameters: AGlobal chooses the enumeration, T the
// object type, and ACreate makes the object. AOwnerID is a feature's id for global parameters and
// a phase state's id otherwise. ACreate takes the layout before the component size, while the rows
// hold them the other way round.
template <class T, class F>
void ReadSUFParameters(TSQLiteApi_Abstract& AApi, TDBId AOwnerID, bool AGlobal, const char* AKind, F&& ACreate) {
  std::vector<TSUFParameterRow> rows;
  auto collect = [&](TDBId AID, TDBId AType, TDBId ACreator, std::uint64_t AComponentSize, TDBId ALayout,
                     TDBId AInterpretation, TDBId AParent) {
    rows.push_back({AID, AType, ACreator, AComponentSize, ALayout, AInterpretation, AParent});
  };
  if (AGlobal) AApi.EnumerateSUFGlobalParameters(AOwnerID, collect);
  else AApi.EnumerateSUFPhaseParameters(AOwnerID, collect);
  MakeInParentOrder<T>(
      rows, AKind,
      [&](const TSUFParameterRow& ARow, T* AParent) {
        return ACreate(ARow.Id, Of<TSUFParameterType>(ARow.Type), Of<TCreator>(ARow.Creator),
                       Of<TDataLayout>(ARow.Layout), ARow.ComponentSize, Of<TDataInterpretation>(ARow.Interpretation),
                       AParent);
      },
      [&](TDBId AParentID, const TSUFParameterRow& AChild) {
        return ACreate(AParentID, Of<TSUFParameterType>(AChild.Type), Of<TCreator>(AChild.Creator), dlNone, 0, diNone,
                       static_cast<T*>(nullptr));
      });
}

}  // namespace project_db_facade

void TProjectDBFacade::ReadSUFGlobalParameters(TFMOStagedUserFeature* AStagedUserFeature) {
  ReadSUFParameters<TFMOStagedUserFeatureGlobalParameter>(
      Api(), FMOIdOf(AStagedUserFeature), true, "Staged user feature parameter",
      [&](TDBId AID, TSUFParameterType AType, TCreator ACreator, TDataLayout ALayout, std::uint64_t ASize,
          TDataInterpretation AInterpretation, TFMOStagedUserFeatureGlobalParameter* AParent) {
        return Factory().CreateStagedUserFeatureGlobalParameter(AID, AStagedUserFeature, AType, ACreator, ALayout,
                                                                ASize, AInterpretation, AParent);
      });
}

// The owner is the phase state, so the state's object and id must exist before its parameters can
// be read.
void TProjectDBFacade::ReadSUFPhaseParameters(TFMOStagedUserFeaturePhaseState* APhaseState) {
  ReadSUFParameters<TFMOStagedUserFeaturePhaseParameter>(
      Api(), FMOIdOf(APhaseState), false, "Staged user feature phase parameter",
      [&](TDBId AID, TSUFParameterType AType, TCreator ACreator, TDataLayout ALayout, std::uint64_t ASize,
          TDataInterpretation AInterpretation, TFMOStagedUserFeaturePhaseParameter* AParent) {
        return Factory().CreateStagedUserFeaturePhaseParameter(AID, APhaseState, AType, ACreator, ALayout, ASize,
                                                               AInterpretation, AParent);
      });
}

TFMOStagedUserFeaturePhaseState* TProjectDBFacade::ReadStagedUserFeaturePhaseState(
    TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature) {
  TGUID material;
  bool enabled = false;
  // Whether the pair has a state at all is not decided here but by the id looked up in
  // BuildStagedUserFeaturePhaseState, which makes nothing without one.
  Api().GetStagedUserFeaturePhaseState(FMOIdOf(APhase), FMOIdOf(AStagedUserFeature), material, enabled);
  return BuildStagedUserFeaturePhaseState(APhase, AStagedUserFeature, enabled, material);
}

// Makes the object for a state that is already in the database, for the reading path as well as
// for DoInsertStagedUserFeaturePhaseState. Returns null when phase and feature have no state
// together.
TFMOStagedUserFeaturePhaseState* TProjectDBFacade::BuildStagedUserFeaturePhaseState(
    TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature, bool AIsEnabled, const TGUID& AMaterialGUID) {
  TDBId id = NullDBId;
  Api().GetStagedUserFeaturePhaseStateID(FMOIdOf(APhase), FMOIdOf(AStagedUserFeature), id);
  if (id == NullDBId) return nullptr;
  // The material must be in the store by now: for a GUID it does not know, the look-up gives null,
  // and that is what the state receives.
  TFMOStagedUserFeaturePhaseState* state = Factory().CreateStagedUserFeaturePhaseState(
      id, APhase, AStagedUserFeature, AIsEnabled, Manager().GetMaterialByGUID(AMaterialGUID));
  ReadSUFPhaseParameters(state);
  return state;
}

// --- results ---

std::vector<TFMOPhase*> TProjectDBFacade::WithAuxiliaryPhases(TFMOPhase* APhase) {
  std::vector<TFMOPhase*> phases{APhase};
  for (const TPhaseType type : {phtPreview, phtInitialCondition})
    if (TFMOPhase* auxiliary = APhase->GetAuxiliaryPhase(type)) phases.push_back(auxiliary);
  return phases;
}

// For each step, makes the stored results first and then, per entity that has any, a generator for
// the variables the library could compute from them. An entity without a stored result in a step
// gets no generator there.
void TProjectDBFacade::ReadMeshEntityResultsOnPhase(TFMOPhase* APhase) {
  using TDescriptor = TFMOMeshEntityResult::TResultDescriptor;
  for (TFMOPhase* phase : WithAuxiliaryPhases(APhase)) {
    for (TFMOStep* step : EnumerateStepsOfPhase(phase).ToArray()) {
      // The descriptors of each entity's results, entities in the order met.
      std::vector<std::pair<TFMOMeshEntity*, std::vector<TDescriptor>>> stored;
      std::unordered_map<TFMOMeshEntity*, std::size_t> slot;
      Api().EnumerateStepMeshEntityResults(FMOIdOf(step), [&](TDBId AID, std::uint64_t AComponentSize, TDBId ACreator,
                                                              TDBId AMeshEntityID, TDBId AVariable, TDBId ALayout,
                                                              TDBId AInterpretation) {
        TFMOMeshEntity* entity = Manager().GetMeshEntityByID(AMeshEntityID);
        // Results on an entity without elements are dropped, in line with ReadMeshEntitiesOfMesh,
        // which made no object for it.
        if (!entity && FEmptyMeshEntities.contains(AMeshEntityID)) return;
        if (!entity)
          throw EProjectDBFacade(Format("Result %d lies on mesh entity %d, which was not read", {AID, AMeshEntityID}));
        const auto variable = Of<TResultVariable>(AVariable);
        const auto layout = Of<TDataLayout>(ALayout);
        Factory().CreateMeshEntityResult(AID, entity, step, AComponentSize, Of<TCreator>(ACreator), variable, layout,
                                         Of<TDataInterpretation>(AInterpretation));
        // The size before the push is the place a new entity will get: the first entity gets 0,
        // the second 1. For an entity met before, emplace changes nothing and gives back its old
        // place.
        const auto [it, added] = slot.emplace(entity, stored.size());
        if (added) stored.push_back({entity, {}});
        // Taken only after the push_back above, which may move the elements and would leave an
        // earlier reference dangling.
        std::vector<TDescriptor>& descriptors = stored[it->second].second;
        const TDescriptor descriptor(variable, layout);
        if (std::find(descriptors.begin(), descriptors.end(), descriptor) == descriptors.end())
          descriptors.push_back(descriptor);
      });
      for (auto& [entity, descriptors] : stored) {
        // A variable stored under two layouts counts once here, because the library is asked by
        // variable alone; the generator still receives the full descriptors.
        TVariables variables;
        for (const TDescriptor& descriptor : descriptors)
          if (std::find(variables.begin(), variables.end(), descriptor.ResultVariable) == variables.end())
            variables.push_back(descriptor.ResultVariable);
        // The query names the phase the step belongs to, which may be an auxiliary one and not
        // APhase.
        TVariables possible = Api().GetPossibleVariablesOnMeshEntity(FMOIdOf(entity), FMOIdOf(phase), variables);
        Factory().CreateMeshEntityResultGenerator(entity, step, descriptors, std::move(possible));
      }
    }
  }
}

// Needs the steps in the store but no mesh entities, as a meshless result hangs on its step alone.
void TProjectDBFacade::ReadMeshlessResultsOnPhase(TFMOPhase* APhase) {
  for (TFMOPhase* phase : WithAuxiliaryPhases(APhase))
    for (TFMOStep* step : EnumerateStepsOfPhase(phase).ToArray())
      Api().EnumerateStepMeshlessResults(FMOIdOf(step), [&](TDBId AID, std::uint64_t AComponentSize, TDBId ACreator,
                                                            TDBId AVariable, TDBId AInterpretation) {
        // This object holds its component size in 32 bits; a larger stored one raises ERangeError.
        Factory().CreateMeshlessResult(AID, step, Int32(AComponentSize), Of<TCreator>(ACreator),
                                       Of<TResultVariable>(AVariable), Of<TDataInterpretation>(AInterpretation));
      });
}

// --- BLOB-backed data ---

namespace project_db_facade {

// The BLOB ARead reads; when the library refuses it (a damaged row), its description of why, which names the file,
// table and row: the gateway's "Unexpected failure in function" alone tells the status.
template <class TRead>
auto ReadBlobSayingWhy(const char* AFormat, TDBId AId, TRead ARead) {
  try {
    return ARead();
  } catch (const ESQLiteApi& e) {
    // With no detail to add, the gateway's own exception goes on unchanged and keeps its status.
    if (e.Detail().empty()) throw;
    // AFormat has to take the id first (%d) and the detail second (%s).
    throw EProjectDBFacade(Format(AFormat, {AId, e.Detail()}));
  }
}

}  // namespace project_db_facade

std::shared_ptr<TFMDNodeCoordinates> TProjectDBFacade::DoCreateNodeCoordinates(TFMOMesh* AMesh) {
  return NewData<TFMDNodeCoordinatesWithInitializer>(
      AMesh, ReadBlobSayingWhy("The coordinates of mesh %d cannot be read: %s", FMOIdOf(AMesh),
                               [&] { return Api().CreateNodeCoordinatesBLOB(FMOIdOf(AMesh)); }));
}

std::shared_ptr<TFMDMeshEntityComponentData> TProjectDBFacade::DoCreateMeshEntityComponentData(
    TFMOMeshEntity* AMeshEntity) {
  return NewData<TFMDMeshEntityComponentDataWithInitializer>(
      AMeshEntity, ReadBlobSayingWhy("The elements of mesh entity %d cannot be read: %s", FMOIdOf(AMeshEntity),
                                     [&] { return Api().CreateMeshEntityComponentBLOB(FMOIdOf(AMeshEntity)); }));
}

// Stored and announced results take the same path: the values come from the gateway's
// derived-result call, and no branch reads a stored BLOB directly.
std::shared_ptr<TFMDMeshEntityResultData> TProjectDBFacade::DoCreateMeshEntityResultData(
    TFMOMeshEntityResult* AMeshEntityResult) {
  TOptional<TBlobValue> derived =
      ReadBlobSayingWhy("The values of result %d cannot be made: %s", FMOIdOf(AMeshEntityResult), [&] {
        return DoCreateCustomDerivedResult(AMeshEntityResult->ResultVariable(), AMeshEntityResult->MeshEntity(),
                                           AMeshEntityResult->Step(), AMeshEntityResult->DataLayout(), false);
      });
  // The gateway can also fail without an exception, by giving no value; the library's last error
  // text is then the only reason to report.
  if (!derived.HasValue())
    throw EProjectDBFacade(Format("The values of result %d cannot be made: %s",
                                  {FMOIdOf(AMeshEntityResult), TSQLiteApi::LastErrorMessage()}));
  TBlobValue& value = derived.GetValue();
  // An announced result was made with size 0 and diNone, and its real size and interpretation are
  // known only now. When the object refuses them, the values are not used, as they would be read
  // with the wrong shape.
  if (!AMeshEntityResult->UpdateAfterDerivedCreation(value.FComponentSize, value.FDataInterpretation))
    throw EProjectDBFacade(
        "Derived results calculator returns mismatch with predicted DataLayout, ComponentSize, or DataInterpretation.");
  // The data object takes over the bytes, so value must not be used for them afterwards.
  return NewData<TFMDMeshEntityResultDataWithInitializer>(AMeshEntityResult, std::move(value.FDataOwningStrategy));
}

std::shared_ptr<TFMDMeshlessResultData> TProjectDBFacade::DoCreateMeshlessResultData(
    TFMOMeshlessResult* AMeshlessResult) {
  // Unlike a mesh-entity result, this one is read as stored. Gateway errors reach the caller as
  // they are, as in the parameter and property readers below.
  return NewData<TFMDMeshlessResultDataWithInitializer>(
      AMeshlessResult, Api().CreateMeshlessResultBLOB(FMOIdOf(AMeshlessResult)), false);
}

std::shared_ptr<TFMDSUFGlobalParameterData> TProjectDBFacade::DoCreateSUFParameterData(
    TFMOStagedUserFeatureGlobalParameter* AParameter) {
  return NewData<TFMDSUFGlobalParameterDataWithInitializer>(
      AParameter, Api().CreateSUFGlobalParameterDataBLOB(FMOIdOf(AParameter)));
}

std::shared_ptr<TFMDSUFPhaseParameterData> TProjectDBFacade::DoCreateSUFParameterData(
    TFMOStagedUserFeaturePhaseParameter* AParameter) {
  return NewData<TFMDSUFPhaseParameterDataWithInitializer>(AParameter,
                                                           Api().CreateSUFPhaseParameterDataBLOB(FMOIdOf(AParameter)));
}

std::shared_ptr<TFMDPhaseParameterData> TProjectDBFacade::DoCreatePhaseParameterData(TFMOPhaseParameter* AParameter) {
  return NewData<TFMDPhaseParameterDataWithInitializer>(AParameter,
                                                        Api().CreatePhaseParameterDataBLOB(FMOIdOf(AParameter)));
}

std::shared_ptr<TFMDMaterialParameterData> TProjectDBFacade::DoCreateMaterialParameterData(
    TFMOMaterialParameter* AParameter) {
  return NewData<TFMDMaterialParameterDataWithInitializer>(AParameter,
                                                           Api().CreateMaterialParameterDataBLOB(FMOIdOf(AParameter)));
}

std::shared_ptr<TFMDProjectPropertiesData> TProjectDBFacade::DoCreateProjectPropertiesData(
    TFMOProjectProperties* AParameter) {
  return NewData<TFMDProjectPropertiesDataWithInitializer>(AParameter,
                                                           Api().CreateProjectPropertiesDataBLOB(FMOIdOf(AParameter)));
}

std::string TProjectDBFacade::DoGetResultVariableDescription(TResultVariable AResultVariable) {
  return Api().GetResultVariableDescription(AResultVariable);
}

// --- inserts ---

TFMOPhase* TProjectDBFacade::DoInsertPhase(TFMOProject* AProject, std::int32_t APhaseNumber,
                                           const std::string& APhaseName, TFMOPhase* AParentPhase) {
  // The row comes first, since the object needs the id the database gives it. The inserts below
  // keep to the same order, so when the gateway raises no object without a row is left in the
  // store.
  const TDBId id = Api().InsertPhase(APhaseNumber, APhaseName, FMOIdOf(AProject), FMOIdOf(AParentPhase));
  return Factory().CreatePhase(id, AProject, AParentPhase, APhaseNumber, APhaseName);
}

TFMOPhase* TProjectDBFacade::DoInsertAuxiliaryPhase(TFMOPhase* AMainPhase, TPhaseType APhaseType) {
  const TDBId id = Api().InsertAuxiliaryPhase(FMOIdOf(AMainPhase), Id(APhaseType));
  return Factory().CreateAuxiliaryPhase(id, AMainPhase, APhaseType);
}

TFMOStep* TProjectDBFacade::DoInsertStep(std::int32_t AStepNumber, TFMOPhase* APhase) {
  const TDBId id = Api().InsertStep(FMOIdOf(APhase), AStepNumber);
  return Factory().CreateStep(id, APhase, AStepNumber);
}

TFMOMesh* TProjectDBFacade::DoInsertMesh(TFMOProject* AProject, std::uint64_t ADimension, std::uint64_t ANodeCount,
                                         std::span<const double> ANodeCoordinates) {
  // Both numbers are narrowed ahead of the insert, so one out of range raises before a row has
  // been written.
  const std::int32_t dimension = Int32(ADimension);
  const std::int32_t nodes = Int32(ANodeCount);
  const TDBId id = Api().InsertMesh(dimension, ANodeCount, FMOIdOf(AProject), ANodeCoordinates);
  return ReadMesh(AProject, id, dimension, nodes);
}

TFMOMeshComponentType* TProjectDBFacade::DoInsertMeshComponentType(const std::string& ADescription,
                                                                   TMeshElementType AMeshElementType,
                                                                   TIntegrationMethodType AIntegrationMethodType) {
  const TDBId id = Api().InsertMeshComponentType(ADescription, Id(AMeshElementType), Id(AIntegrationMethodType));
  return Factory().CreateMeshComponentType(id, ADescription, AMeshElementType, AIntegrationMethodType);
}

TFMOMaterial* TProjectDBFacade::DoInsertMaterial(TFMOProject* AProject, const std::string& AName, const TGUID& AGUID,
                                                 TFMOMaterial* AParentMaterial) {
  // A child is inserted under its parent material's id alone; the project is passed only for a
  // root.
  const TDBId id = AParentMaterial ? Api().InsertChildMaterial(AName, AGUID, FMOIdOf(AParentMaterial))
                                   : Api().InsertMaterial(FMOIdOf(AProject), AName, AGUID);
  return ReadMaterial(AProject, id, AName, AGUID, AParentMaterial);
}

TFMOMeshEntity* TProjectDBFacade::DoInsertMeshEntity(TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType,
                                                     const std::string& AMeshEntityName, TCreator ACreator,
                                                     TApplication AApplication, std::uint64_t AComponentCount,
                                                     std::span<const std::uint64_t> AEntityData) {
  // The element data goes to the database only. The object made from the new row does not get it,
  // and DoCreateMeshEntityComponentData reads it back when it is needed.
  const TDBId id = Api().InsertMeshEntity(AMeshEntityName, Id(ACreator), FMOIdOf(AMesh), FMOIdOf(AMeshComponentType),
                                          AComponentCount, Id(AApplication), AEntityData);
  return Factory().CreateMeshEntity(id, AMesh, AMeshComponentType, AMeshEntityName, AComponentCount, ACreator,
                                    AApplication);
}

TFMOMeshEntityResult* TProjectDBFacade::DoInsertMeshEntityResult(std::uint64_t AComponentSize, TCreator ACreator,
                                                                 TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                                 TResultVariable AResultVariable,
                                                                 TDataLayout ADataLayout,
                                                                 TDataInterpretation ADataInterpretation,
                                                                 std::span<const std::uint8_t> AData) {
  // Gateway and factory take these arguments in different orders, and most of the gateway's are
  // plain ids of one type, so a swapped pair would compile and store a wrong row.
  const TDBId id = Api().InsertMeshEntityResult(FMOIdOf(AStep), Id(AResultVariable), Id(ACreator), FMOIdOf(AMeshEntity),
                                                Id(ADataLayout), AComponentSize, Id(ADataInterpretation), AData);
  return Factory().CreateMeshEntityResult(id, AMeshEntity, AStep, AComponentSize, ACreator, AResultVariable,
                                          ADataLayout, ADataInterpretation);
}

TFMOMeshlessResult* TProjectDBFacade::DoInsertMeshlessResult(std::uint64_t AComponentSize, TCreator ACreator,
                                                             TFMOStep* AStep, TResultVariable AResultVariable,
                                                             TDataInterpretation ADataInterpretation,
                                                             std::span<const std::uint8_t> AData) {
  // Narrowed before the insert, as in DoInsertMesh, so that a size too large for the object leaves
  // no row behind.
  const std::int32_t size = Int32(AComponentSize);
  const TDBId id = Api().InsertMeshlessResult(AComponentSize, Id(ACreator), FMOIdOf(AStep), Id(AResultVariable),
                                              Id(ADataInterpretation), AData);
  return Factory().CreateMeshlessResult(id, AStep, size, ACreator, AResultVariable, ADataInterpretation);
}

TFMOStagedUserFeature* TProjectDBFacade::DoInsertStagedUserFeature(const std::string& AName,
                                                                   const TGUID& AIdentification,
                                                                   TFMOMeshEntity* AMeshEntity,
                                                                   std::uint64_t AStructureTypeId) {
  const TDBId id = Api().InsertStagedUserFeature(AName, AIdentification, FMOIdOf(AMeshEntity), AStructureTypeId);
  return ReadStagedUserFeature(id, AName, AIdentification, AMeshEntity, AStructureTypeId);
}

TFMOStagedUserFeaturePhaseState* TProjectDBFacade::DoInsertStagedUserFeaturePhaseState(
    TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature, bool AIsEnabled, const TGUID& AMaterialGUID) {
  // No id is taken from this insert, so the call below looks the new state up by phase and
  // feature.
  Api().InsertStagedUserFeaturePhaseState(FMOIdOf(APhase), FMOIdOf(AStagedUserFeature), AIsEnabled, AMaterialGUID);
  return BuildStagedUserFeaturePhaseState(APhase, AStagedUserFeature, AIsEnabled, AMaterialGUID);
}

TFMOStagedUserFeatureGlobalParameter* TProjectDBFacade::DoInsertSUFGlobalParameter(
    TSUFParameterType AParameterType, TCreator ACreator, TFMOStagedUserFeature* AStagedUserFeature,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    std::span<const std::uint8_t> AData, TFMOStagedUserFeatureGlobalParameter* AParentParameterData) {
  // The parent goes in twice, by id into the row and as a pointer into the object, so that a later
  // read builds the same tree as the one in memory.
  const TDBId id =
      Api().InsertSUFGlobalParameter(Id(AParameterType), Id(ACreator), FMOIdOf(AStagedUserFeature), Id(ADataLayout),
                                     AComponentSize, Id(ADataInterpretation), AData, FMOIdOf(AParentParameterData));
  return Factory().CreateStagedUserFeatureGlobalParameter(id, AStagedUserFeature, AParameterType, ACreator, ADataLayout,
                                                          AComponentSize, ADataInterpretation, AParentParameterData);
}

TFMOStagedUserFeaturePhaseParameter* TProjectDBFacade::DoInsertSUFPhaseParameter(
    TSUFParameterType AParameterType, TCreator ACreator, TFMOStagedUserFeaturePhaseState* ASUFPhaseState,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    std::span<const std::uint8_t> AData, TFMOStagedUserFeaturePhaseParameter* AParentParameterData) {
  const TDBId id =
      Api().InsertSUFPhaseParameter(Id(AParameterType), Id(ACreator), FMOIdOf(ASUFPhaseState), Id(ADataLayout),
                                    AComponentSize, Id(ADataInterpretation), AData, FMOIdOf(AParentParameterData));
  return Factory().CreateStagedUserFeaturePhaseParameter(id, ASUFPhaseState, AParameterType, ACreator, ADataLayout,
                                                         AComponentSize, ADataInterpretation, AParentParameterData);
}

void TProjectDBFacade::DoInsertMeshEntityInterconnectivity(TFMOMeshEntity* ASourceMeshEntity,
                                                           TFMOMeshEntity* ATargetMeshEntity,
                                                           TInterconnectivityType AInterconnectivityType) {
  // The row is written before the store learns of the connection, so a refused insert adds nothing
  // in memory.
  Api().InsertMeshEntityInterconnectivity(FMOIdOf(ASourceMeshEntity), FMOIdOf(ATargetMeshEntity),
                                          Id(AInterconnectivityType));
  AddMeshEntityConnection(ASourceMeshEntity, ATargetMeshEntity, AInterconnectivityType);
}

TFMOProject* TProjectDBFacade::DoInsertProject(const TGUID& AIdentification) {
  // Here the GUID is passed as text, while the material and feature inserts take it as a TGUID.
  const TDBId id = Api().InsertProject(GUIDToString(AIdentification));
  return Factory().CreateProject(id, AIdentification);
}

void TProjectDBFacade::DoBeginTransaction() { Api().BeginTransaction(); }

void TProjectDBFacade::DoEndTransaction() { Api().EndTransaction(); }

void TProjectDBFacade::DoBeginReadTransaction() {
  // Without a connection nothing is begun and nothing counted, so the matching end does nothing
  // either.
  if (!FSQLiteApi) return;
  FSQLiteApi->BeginReadTransaction();
  // Counted only after the gateway has begun it; a begin that raises is owed no end.
  ++FReadTransactions;
}

void TProjectDBFacade::DoEndReadTransaction() {
  // A read transaction begun before a disconnect ended with the connection.
  if (FReadTransactions == 0 || !FSQLiteApi) return;
  // Taken back before the call, so an EndTransaction that raises is not asked for a second time.
  --FReadTransactions;
  FSQLiteApi->EndTransaction();
}

// --- curve points, derived results, BLOB operations ---

TFMOMeshEntity* TProjectDBFacade::DoCreateCurvePoint(const std::string& AName, std::uint64_t ALocalNodeNumber,
                                                     std::uint64_t ALocalElementNumber, TApplication AApplicationType,
                                                     TFMOMeshEntity* AParentMeshEntity, TCreator ACreator) {
  const TDBId id = Api().CreateCurvePoint(AName, ALocalNodeNumber, ALocalElementNumber, Id(AApplicationType),
                                          FMOIdOf(AParentMeshEntity), Id(ACreator));
  // The point's object takes over mesh and component type from its parent entity and has a
  // component count of 1. AParentMeshEntity must therefore not be null.
  TFMOMeshEntity* entity = Factory().CreateMeshEntity(
      id, AParentMeshEntity->Mesh(), AParentMeshEntity->MeshComponentType(), AName, 1, ACreator, AApplicationType);
  // The new entity's connections (its link to the parent); the other entities' are read already.
  ReadConnectionsOfMeshEntity(entity);
  return entity;
}

void TProjectDBFacade::DoDeleteCurvePoint(TFMOMeshEntity* ACurvePointEntity) {
  // The id is read from the object, so the row is deleted before the object leaves the store. When
  // the gateway raises, the object stays.
  Api().DeleteCurvePointById(FMOIdOf(ACurvePointEntity));
  Factory().RemoveMeshEntity(ACurvePointEntity);
}

TOptional<TBlobValue> TProjectDBFacade::DoCreateCustomDerivedResult(TResultVariable AResultVariable,
                                                                    TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                                    TDataLayout ADataLayout,
                                                                    bool AFreeApiBlobOnDestruction) {
  // The setting is read on each call, so a change affects the values made from then on but not
  // those already handed out.
  const std::uint64_t calculationLayout = GetHiddenSetting("EXTRAPOLATE_NATIVE") ? 0 : 1;
  TDBId resultId = NullDBId;
  // The call needs a variable for the result's id, but nothing here reads it afterwards.
  return Api().CreateDerivedResult(Id(AResultVariable), FMOIdOf(AMeshEntity), FMOIdOf(AStep), Id(ADataLayout),
                                   calculationLayout, true, false, true, AFreeApiBlobOnDestruction, resultId);
}

TOptional<TBlobValue> TProjectDBFacade::DoComputeSingleCurveResult(TFMOMeshEntity* ACurvePointMeshEntity,
                                                                   TResultVariable AResultVariable, TFMOStep* AStep,
                                                                   bool AStoreInDatabase) {
  return Api().ComputeSingleCurveResult(FMOIdOf(ACurvePointMeshEntity), Id(AResultVariable), FMOIdOf(AStep),
                                        AStoreInDatabase);
}

// The source BLOB is only read and stays with its owner; the extracted part is a separate object
// that belongs to the caller. The slice and vector-length methods below follow the same rule.
std::unique_ptr<TDataOwningStrategy> TProjectDBFacade::DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob,
                                                                                  std::uint64_t ADataInterpretationId,
                                                                                  std::uint64_t AComponentCount,
                                                                                  std::uint64_t AComponentIndex) {
  return Api().ExtractComponentFromBlob(ABlob, ADataInterpretationId, AComponentCount, AComponentIndex);
}

std::unique_ptr<TDataOwningStrategy> TProjectDBFacade::DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob,
                                                                              std::uint64_t ADataInterpretationId,
                                                                              std::uint64_t AComponentCount,
                                                                              std::uint64_t AOffset,
                                                                              std::uint64_t ALength) {
  return Api().ExtractSliceFromBlob(ABlob, ADataInterpretationId, AComponentCount, AOffset, ALength);
}

std::unique_ptr<TDataOwningStrategy> TProjectDBFacade::DoComputeVectorLengthFromBlob(
    const TDataOwningStrategy* ABlob, std::uint64_t ADataInterpretationId, std::uint64_t AComponentCount) {
  return Api().ComputeVectorLengthFromBlob(ABlob, ADataInterpretationId, AComponentCount);
}

std::unique_ptr<TDataOwningStrategy> TProjectDBFacade::DoGetUniqueNodesOfMeshEntity(TFMOMeshEntity* AMeshEntity) {
  return Api().GetUniqueNodesOfMeshEntity(FMOIdOf(AMeshEntity));
}

// Takes ids where its neighbours take objects, so the entity and the step need not be in the
// store.
TProjectDBFacade::TVariables TProjectDBFacade::DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
  return Api().GetAvailableVariablesOnMeshEntity(AMeshEntityID, AStepID);
}

void TProjectDBFacade::DoClearCachedResultByMeshEntity(TFMOMeshEntity* AMeshEntity) {
  Api().ClearCachedResultByMeshEntity(FMOIdOf(AMeshEntity));
}

// --- validity and reloading ---

bool TProjectDBFacade::ValidateManagedObject(TDBFacadeManagedObject* AObject) {
  if (auto* phase = dynamic_cast<TFMOPhase*>(AObject)) return Api().PhaseExists(FMOIdOf(phase));
  if (auto* step = dynamic_cast<TFMOStep*>(AObject)) return Api().StepExists(FMOIdOf(step));
  if (auto* mesh = dynamic_cast<TFMOMesh*>(AObject)) return Api().MeshExists(FMOIdOf(mesh));
  throw EProjectDBFacade("ValidateManagedObject: Unsupported managed object type.");
}

// Tells whether the steps in the store still match the database, by their number and by the first
// step's row. The second test catches a phase whose steps were replaced by as many new ones: 12
// steps on both sides, but the first stored id is gone. No steps on either side counts as valid.
bool TProjectDBFacade::DoIsPhaseValid(TFMOPhase* APhase) {
  std::int32_t count = 0;
  Api().EnumerateSteps(FMOIdOf(APhase), [&](TDBId, std::int32_t) {
    // Overflow of a signed number is undefined in C++, so the limit is tested before counting on.
    if (count == std::numeric_limits<std::int32_t>::max()) throw EIntOverflow("Integer overflow");
    ++count;
  });
  if (count != StepCount(APhase)) return false;
  const TFMOChildList<TFMOStep>& steps = Cache().GetStepsOfPhase(APhase);
  return steps.empty() || ValidateManagedObject(steps[0]);
}

// Drops what hangs on the phase and its auxiliary phases, while the phase object itself stays in
// use.
void TProjectDBFacade::ReleasePhaseData(TFMOPhase* APhase) {
  std::vector<const TDBFacadeManagedObject*> owners;
  for (TFMOPhase* phase : WithAuxiliaryPhases(APhase))
    for (TDBFacadeManagedObject* object : Manager().GetManagedObjectsOfPhase(phase)) owners.push_back(object);
  // Has to come before the removal below: owners holds plain pointers to objects of the phase,
  // which may be gone after it.
  DetachManagedData(owners);
  Factory().RemovePhaseDependents(APhase);
}

// Reads the contents of a phase anew while keeping its object, so pointers to the phase stay good
// but those to its former steps, results and parameters do not. Its number, name and parent are
// not read again.
void TProjectDBFacade::DoReload(TFMOPhase* APhase) {
  ReleasePhaseData(APhase);
  ReadPhaseParameters(APhase);
  // The steps must be back before the two result reads, which walk the steps in the store and
  // would find nothing without them.
  ReadStepsOfPhase(APhase);
  ReadMeshEntityResultsOnPhase(APhase);
  ReadMeshlessResultsOnPhase(APhase);
  // The features belong to the meshes and stay as they are; only their states in this phase are
  // made again.
  for (TFMOMesh* mesh : EnumerateMeshesOfProject(APhase->Project()).ToArray())
    for (TFMOStagedUserFeature* feature : EnumerateStagedUserFeatures(mesh).ToArray())
      ReadStagedUserFeaturePhaseState(APhase, feature);
  ReadAuxiliaryPhases(APhase);
}

}  // namespace qvx
