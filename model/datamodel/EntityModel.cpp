/*
 * Turns the JSON description of a phase and the loaded mesh into one hierarchy of entities, on
 * demand and under a recursive lock. A request for the root compares the built phase and step with
 * the data model's and, if they differ or no root exists, builds anew: internal entities, parsed
 * description, added groups, registration, references, deferred post-processing. Registration
 * precedes the references because these are looked up by name in the registry. The phase and step
 * are stored last, so a build that throws leaves the model out of date and the next request tries
 * again.
 */
#include "model/datamodel/EntityModel.h"

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "core/HiddenSettings.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ProjectDirFileNames.h"
#include "model/datamodel/StructureEntities.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/MemIniFile.h"

namespace qvx {

namespace entity_model {

using json = nlohmann::json;

// The depth of the deepest value, counted without recursion.
std::int32_t DepthOf(const json& AValue) {
  // A lone scalar has depth 1 and [[1]] has depth 3. The walk stops at the first value past the
  // limit, so the result is exact up to 256, and 257 stands for anything deeper.
  std::int32_t deepest = 0;
  std::vector<std::pair<const json*, std::int32_t>> stack{{&AValue, 1}};
  while (!stack.empty()) {
    // Copied rather than bound by reference, because pop_back destroys the element.
    auto [value, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    if (depth > kMaxEntityDescriptionDepth) break;
    if (value->is_structured())
      for (const json& item : *value) stack.emplace_back(&item, depth + 1);
  }
  return deepest;
}

[[noreturn]] void RaiseUnreadable(const std::string& APath) {
  throw EModelException("Could not read an EXX file " + APath);
}

}  // namespace entity_model

using namespace entity_model;

TEntityJson ParseEntityDescription(std::string_view ABytes, const std::string& APath) {
  const std::string text = DecodeTextBytes(ABytes);
  // With exceptions off, a syntax error comes back as a discarded value; the test below turns it
  // and too deep a nesting into the same EModelException.
  auto document = std::make_shared<json>(json::parse(text, nullptr, false));
  if (document->is_discarded() || DepthOf(*document) > kMaxEntityDescriptionDepth) RaiseUnreadable(APath);
  return document;
}

TEntityJson ReadEntityDescription(const std::string& APath) {
  const std::string path = ExistingFileIgnoringCase(APath);
  if (path.empty()) return ParseEntityDescription(kNullEntityDescription, APath);
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseUnreadable(APath);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A read error ends the iterators just as the end of the file does; bad() tells them apart, so
  // half a description is not parsed.
  if (file.bad()) RaiseUnreadable(APath);
  return ParseEntityDescription(bytes, path);
}

TModel::TModel(TDataModel* ADataModel, const IProjectDirFileNames* AProjectDir)
    : FProjectDir(AProjectDir), FSharedEntityData(std::make_unique<TSharedEntityData>(ADataModel)) {}

// The body runs before the members are destroyed, so the shared entity data goes while the lock
// and the events still exist.
TModel::~TModel() { FSharedEntityData.reset(); }

bool TModel::IsUpToDate() const {
  const std::lock_guard lock(FBuildLock);
  const TDataModel* model = FSharedEntityData->DataModel();
  // A null root means out of date whatever the numbers say; forgetHierarchy and a failed build
  // rely on this.
  return FRoot && FPhaseNr == model->PhaseNr() && FStepNr == model->StepNr();
}

TEntity* TModel::Root() {
  const std::lock_guard lock(FBuildLock);
  if (!IsUpToDate()) {
    build();
    // Listeners run with the lock held and after build has stored the new phase and step, so one
    // that calls Root gets the new hierarchy without a second build. If build throws, they are not
    // told.
    FOnModelChanged.Notify(this);
  }
  return FRoot;
}

TEntityRegistry& TModel::EntityRegistry() {
  Root();
  return FSharedEntityData->EntityRegistry();
}

std::int32_t TModel::EntityCount() const { return FSharedEntityData->EntityRegistry().EntityCount(); }

void TModel::forgetHierarchy() {
  // Drops the pointers and frees nothing; both callers clear the registry themselves. The phase
  // and step may stay, since a null root already forces a build.
  FRoot = nullptr;
  FWaterloadsGroupEntity = FReactionForces = FNodesEntity = FStressPointsEntity = FMaterialsEntity =
      FMaterialPointsEntity = nullptr;
}

TEntityJson TModel::readPhaseDescription() const {
  const std::string path = FProjectDir ? FProjectDir->GetEXX(FSharedEntityData->DataModel()->PhaseNr()) : std::string();
  return path.empty() ? ParseEntityDescription(kNullEntityDescription, path) : ReadEntityDescription(path);
}

// When out of date, this parses the description without making mesh entities or groups, takes the
// name and empties the registry again. FRoot stays null, so the next Root call does a full build.
std::string TModel::RootName() {
  const std::lock_guard lock(FBuildLock);
  if (IsUpToDate()) return FRoot->Name();
  const bool hadRoot = FRoot != nullptr;
  FSharedEntityData->RefEntities().clear();
  FSharedEntityData->DeferredEntities().clear();
  FSharedEntityData->EntityRegistry().Clear();
  forgetHierarchy();
  if (hadRoot) FPhaseNr = FStepNr = -1;
  TEntity* root = TJSONEntity::Parse(readPhaseDescription(), FSharedEntityData.get(), nullptr);
  FSharedEntityData->RefEntities().clear();
  if (!root) throw EModelException("Could not build the entity-hierarchy.");
  const std::string name = root->Name();
  FSharedEntityData->EntityRegistry().Clear();
  return name;
}

void TModel::createInternalEntities() {
  TSharedEntityData* shared = FSharedEntityData.get();
  TDataModel* model = shared->DataModel();
  TEntityRegistry& registry = shared->EntityRegistry();

  // The soil elements, nodes and stress points are millions on a large mesh, and a view reads few of them as
  // entities.
  registry.AddInternalLeaves<TSoilElemEntityAdapter>(TEntityListKind::SoilElements, model->SoilElementList().Count(),
                                                     true);
  registry.AddInternalLeaves<TNodeEntityAdapter>(TEntityListKind::Nodes, model->Nodes().Count(), true);
  registry.AddInternalLeaves<TStressPointEntityAdapter>(TEntityListKind::StressPoints, model->StressPoints().Count(),
                                                        true);

  TLeafEntityStore& structurePoints = registry.StructureStressPointStore();
  for (TStructure* structure : model->StructureList())
    for (TStructureStressPoint* point : structure->StressPoints()) {
      // The pair goes in just before its adapter, so the store's pairs and adapters grow in step
      // and in the same order.
      structurePoints.StructurePoints().emplace_back(structure, point);
      registry.AddInternalEntity(point, structurePoints.Emplace<TStructureStressPointEntityAdapter>());
    }

  CreateStructureEntityAdapters(shared);
}

void TModel::registerHierarchy() {
  // Depth first: leaves at once, collections after their children, so that the
  // root is registered last.
  TEntityRegistry& registry = FSharedEntityData->EntityRegistry();
  // Leaves are registered during the walk, collections wait in pending. For a root holding a
  // collection A with leaf x, and then a leaf y, the order is x, y, A, root.
  std::vector<TEntity*> pending;
  std::unordered_set<TEntity*> reached;
  // The number is the next child to visit; -1 marks an entity that has not been opened yet.
  std::vector<std::pair<TEntity*, std::int32_t>> stack{{FRoot, -1}};
  while (!stack.empty()) {
    auto& [entity, next] = stack.back();
    if (next < 0) {
      if (entity->IsLeaf()) {
        // An Idx of -2 marks an entity not registered yet. A leaf standing at several places is
        // pushed for each of them, and this test keeps it from being added twice.
        if (entity->Idx() == -2) registry.AddEntity(entity);
        stack.pop_back();
        continue;
      }
      next = 0;
      // A run of store slots is registered with its store, all of it or none (its last slot tells): a
      // registered run is passed over without its slots' objects.
      const TEntityList& run = entity->Children();
      // The run takes the first positions of the list: with 5 registered slots and 2 further
      // children, next starts at 5 and children 5 and 6 are walked.
      if (run.RangeCount() > 0 && run[run.RangeCount() - 1]->Idx() != -2) next = run.RangeCount();
    }
    const TEntityList& children = entity->Children();
    if (next < children.Count()) {
      TEntity* child = children[next++];
      // Collections keep Idx -2 until the walk is over, so reached is what stops a shared one from
      // being entered twice. The emplace_back may move the stack and invalidate entity and next,
      // hence the continue right after it.
      if (child->IsLeaf() || (child->Idx() == -2 && reached.insert(child).second)) stack.emplace_back(child, -1);
      continue;
    }
    pending.push_back(entity);
    stack.pop_back();
  }
  for (TEntity* collection : pending)
    if (collection->Idx() == -2) registry.AddEntity(collection);
}

namespace entity_model {

// Whether a walk through Children from AEntity comes back to an entity on its own path.
bool HasCycleBelow(TEntity* AEntity) {
  // Two marks are needed because sharing is allowed: if B and C both hold D, D is Done when C
  // meets it, which is no cycle. Meeting an OnPath entity is one.
  enum class TMark : std::uint8_t { OnPath, Done };
  std::unordered_map<TEntity*, TMark> marks;
  std::vector<std::pair<TEntity*, std::int32_t>> stack{{AEntity, 0}};
  marks[AEntity] = TMark::OnPath;
  while (!stack.empty()) {
    auto& [entity, next] = stack.back();
    const TEntityList& children = entity->Children();
    if (next >= children.Count()) {
      marks[entity] = TMark::Done;
      stack.pop_back();
      continue;
    }
    TEntity* child = children[next++];
    if (child->IsLeaf()) continue;
    auto [it, added] = marks.try_emplace(child, TMark::OnPath);
    if (!added) {
      if (it->second == TMark::OnPath) return true;
      continue;
    }
    stack.emplace_back(child, 0);
  }
  return false;
}

}  // namespace entity_model

void TModel::resolveReferences() {
  TSharedEntityData& shared = *FSharedEntityData;
  TEntityRegistry& registry = shared.EntityRegistry();
  std::unordered_map<TEntityCollection*, std::int32_t> inserted;
  // A copy, so the loop does not depend on the shared list staying unchanged while children are
  // inserted.
  const std::vector<TRefEntityRec> references = shared.RefEntities();
  for (const TRefEntityRec& reference : references) {
    TEntity* entity = registry.GetNamedEntity(reference.Name);
    if (!entity) continue;
    std::int32_t& count = inserted[reference.Parent];
    // Earlier insertions into the same parent shift the position. With children a, b and two
    // references at index 1, the first lands at 1 and the second at 2, giving a, r1, r2, b. The
    // min keeps the index within the list.
    const std::int32_t index = std::min(reference.Index + count, reference.Parent->Children().Count());
    reference.Parent->InsertChild(index, entity);
    // A new cycle must run through the link just made, so searching from the inserted entity is
    // enough. A reference taken back does not raise count and shifts nothing after it.
    if (HasCycleBelow(entity)) {
      reference.Parent->RemoveChild(entity);
      continue;
    }
    // Queues the parent once, at its first reference that stays, for the post-processing at the
    // end of build.
    if (count++ == 0) shared.AddDeferredEntity(reference.Parent);
  }
}

void TModel::build() {
  TSharedEntityData* shared = FSharedEntityData.get();
  TDataModel* model = shared->DataModel();
  TEntityRegistry& registry = shared->EntityRegistry();
  shared->RefEntities().clear();
  const bool firstTime = !FHasBuilt;
  registry.Clear();
  forgetHierarchy();
  shared->SetFirstTimeConstruction(firstTime);
  createInternalEntities();
  // Drops whatever was queued before this point, so that the loop below handles entries made from
  // the parsing onwards.
  shared->DeferredEntities().clear();

  TEntity* root = TJSONEntity::Parse(readPhaseDescription(), shared, nullptr);
  auto* rootCollection = dynamic_cast<TEntityCollection*>(root);
  // The cast gives null both for no root and for a root that is no collection. FRoot is still null
  // here, so the model stays out of date.
  if (!rootCollection) throw EModelException("Could not build the entity-hierarchy.");

  AddPrescribedDisplacementAndFixityGroups(rootCollection);
  TEntity* waterLoads = CreateWaterLoadGroup(rootCollection);
  TEntity* reactionForces = CreateReactionForcesEntity(rootCollection);
  TEntity* nodes = shared->New<TNodeGroupEntity>(rootCollection);
  TEntity* stressPoints = shared->New<TStressPointGroupEntity>(rootCollection);
  TEntity* materials = shared->New<TMaterialGroupEntity>(rootCollection);
  TEntity* materialPoints =
      GetHiddenSetting("MPM_MODE") ? shared->New<TMPMClusterGroupEntity>(rootCollection) : nullptr;

  // Set before the phase and step because registerHierarchy starts its walk from it; the handler
  // takes it back on failure.
  FRoot = root;
  try {
    registerHierarchy();
    resolveReferences();
    // Indexed, with the size read anew on each pass, so that entities queued during
    // post-processing are handled too and a growing list invalidates no iterator.
    for (std::size_t i = 0; i < shared->DeferredEntities().size(); ++i)
      shared->DeferredEntities()[i]->PostProcessChildren();
  } catch (...) {
    FRoot = nullptr;
    throw;
  }
  FWaterloadsGroupEntity = waterLoads;
  FReactionForces = reactionForces;
  FNodesEntity = nodes;
  FStressPointsEntity = stressPoints;
  FMaterialsEntity = materials;
  FMaterialPointsEntity = materialPoints;
  FPhaseNr = model->PhaseNr();
  FStepNr = model->StepNr();
  FHasBuilt = true;
}

}  // namespace qvx
