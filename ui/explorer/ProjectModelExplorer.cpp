/*
 * Builds a three-level tree (root, categories, objects) of the project's soil, structures, loads,
 * boundary conditions and phases, and lets its check boxes drive what the view shows.
 * TProjectModel makes the objects, the class translator gives each a controller, and
 * TProjectModelExplorer turns check states into controller visibilities and writes these into the
 * view's states. FApplying keeps the explorer's own writes from being taken for user changes.
 * Entity pointers hold for one phase and step, so code that touches entities asks IsStale first,
 * and Rebuild replaces the whole model.
 */
#include "ui/explorer/ProjectModelExplorer.h"

#include <exception>
#include <map>
#include <utility>

#include "commands/OAQvxObservable.h"
#include "core/Translate.h"
#include "model/QvxPhases.h"
#include "model/ScopedRevertLock.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureEntities.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/TryFinally.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/CutVolume.h"
#include "ui/explorer/PhaseCheckStates.h"

namespace qvx {

namespace project_model_explorer {

// The children the tree shows below a project model object.
class TOAProjectModelObject : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAProjectModelObject, TOAQvxObservableObject)

public:
  explicit TOAProjectModelObject(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TProjectModelObject::StaticClassType(); }
  // The model's order (soil before structures, phases in their order) stays.
  bool AllowSortingOfChildren(TObject*) const override { return false; }

protected:
  // Its children, then its user features (as any observable object's), which a selection's aggregate shares.
  int DoGetSubgroupCount(TObject* AObject) const override {
    return static_cast<int>(static_cast<TProjectModelObject*>(AObject)->Children().size()) +
           TOAQvxObservableObject::DoGetSubgroupCount(AObject);
  }
  // Indexes below the child count are children; the others go to the base class, shifted down.
  // With 3 children, index 3 asks the base for its index 0. The split has to match
  // DoGetSubgroupCount.
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override {
    const auto& children = static_cast<TProjectModelObject*>(AObject)->Children();
    if (AIndex < static_cast<int>(children.size())) return children[static_cast<std::size_t>(AIndex)];
    return TOAQvxObservableObject::DoGetSubgroup(AObject, AIndex - static_cast<int>(children.size()));
  }
  std::string DoGetCaption(TQvxObservableObject* AObject) const override {
    return static_cast<TProjectModelObject*>(AObject)->Caption();
  }
};

// The model tree shows objects only: their properties are the selection's to edit.
class TObjectsOnly : public model_explorer::TVisibilityManager {
public:
  bool IsObjectVisible(TQvxObject* AObject) override { return !dynamic_cast<TQvxIntrinsicProperty*>(AObject); }
};

// One manager serves every tree, as it has no state of its own. Trees are given its address, so it
// has to outlive them.
TObjectsOnly& ObjectsOnly() {
  static TObjectsOnly manager;
  return manager;
}

// Handing out a reference lets registering and unregistering share one variable; null means that
// no accessor is registered.
TBaseObjectAccessor*& RegisteredAccessor() {
  static TBaseObjectAccessor* accessor = nullptr;
  return accessor;
}

// An automatic visibility: opaque when the controller is checked, invisible when not.
class TProjectModelVisibilityDetermination : public TControllerVisibilityDeterminationBasic {
  QVX_VISIBILITY_DETERMINATION_CLASS(TProjectModelVisibilityDetermination, TControllerVisibilityDeterminationBasic)

public:
  TVisibilityState ResolveAutoState() override {
    TController* controller = Controller();
    const TAutoParameters& parameters = controller->AutoParameters();
    // An object without a check state counts as checked and so isn't hidden.
    const bool checked = !parameters.HasCheckState() || parameters.CheckState();
    // The list's mapping has the first say on what checked and unchecked look like; the fixed pair
    // below applies when the controller has no list or the list no mapping.
    if (TControllerList* list = controller->ControllerList(); list && list->AutoMapping())
      return list->AutoMapping()->RetrieveMappingFor(checked ? mvsPhaseCheckStateActive : mvsPhaseCheckStateInactive);
    return checked ? vsFullyVisible : vsInvisible;
  }
};

// These captions are also the keys by which Category finds a category again, so they must differ
// from each other. The empty text for other kinds matches no category.
const char* CategoryCaption(TProjectModelKind AKind) {
  switch (AKind) {
    case TProjectModelKind::pmkSoil: return "Soil";
    case TProjectModelKind::pmkStructure: return "Structures";
    case TProjectModelKind::pmkLoad: return "Loads";
    case TProjectModelKind::pmkBoundaryCondition: return "Boundary conditions";
    case TProjectModelKind::pmkPhase: return "Phases";
    default: return "";
  }
}

// The order here is the order of the categories in the tree, since sorting of children is switched
// off.
constexpr TProjectModelKind kCategories[] = {TProjectModelKind::pmkSoil, TProjectModelKind::pmkStructure,
                                             TProjectModelKind::pmkLoad, TProjectModelKind::pmkBoundaryCondition,
                                             TProjectModelKind::pmkPhase};

// The root and the categories share the group list; each other kind has a list of its own. The
// translator hands this identifier to InitializeNewController.
std::int32_t ListOf(TProjectModelKind AKind) {
  switch (AKind) {
    case TProjectModelKind::pmkSoil: return kProjectSoilList;
    case TProjectModelKind::pmkStructure: return kProjectStructureList;
    case TProjectModelKind::pmkLoad: return kProjectLoadList;
    case TProjectModelKind::pmkBoundaryCondition: return kProjectBoundaryConditionList;
    case TProjectModelKind::pmkPhase: return kProjectPhaseList;
    default: return kProjectGroupList;
  }
}

// Types that aren't named here count as structures, so a further load or fixity type shows up
// under "Structures" until it is added.
TProjectModelKind KindOfStructure(TStructureType AType) {
  switch (AType) {
    case TStructureType::fsDistLoad:
    case TStructureType::fsLineLoad:
    case TStructureType::fsPointLoad:
    case TStructureType::fsWDistLoad: return TProjectModelKind::pmkLoad;
    case TStructureType::fsPrediscDispl:
    case TStructureType::fsNodeFixity:
    case TStructureType::fsNodeRotationFixity: return TProjectModelKind::pmkBoundaryCondition;
    default: return TProjectModelKind::pmkStructure;
  }
}

// The first structural element at or below the entity (a chain's elements), or null.
TStructureEntityAdapter* FirstStructure(TEntity* AEntity, int ADepth = 0) {
  if (auto* structure = dynamic_cast<TStructureEntityAdapter*>(AEntity)) return structure;
  // Entities down to depth 4 are looked at, but the children of one at depth 4 aren't.
  if (!AEntity || ADepth > 3 || AEntity->IsLeaf()) return nullptr;
  for (TEntity* child : AEntity->Children())
    if (TStructureEntityAdapter* found = FirstStructure(child, ADepth + 1)) return found;
  return nullptr;
}

// Every entity a project model object stands for, the object's own and those of its children.
void CollectEntities(const TProjectModelObject* AObject, std::vector<TEntity*>& AEntities) {
  // For a category this gathers the members of all its objects. Phases add nothing, because they
  // are made without members.
  if (!AObject) return;
  AEntities.insert(AEntities.end(), AObject->Members().begin(), AObject->Members().end());
  for (TQvxObservableObject* child : AObject->Children())
    CollectEntities(dynamic_cast<TProjectModelObject*>(child), AEntities);
}

// How many elements the entities stand for: an element counts one, a cluster or a chain its elements.
template <typename TEntities>
std::size_t ElementCount(const TEntities& AEntities) {
  // A cluster of 3 soil elements together with one single structure counts 3 + 1 = 4. Null entries
  // are skipped, and a leaf of another type counts one.
  std::size_t count = 0;
  for (TEntity* entity : AEntities) {
    if (!entity) continue;
    if (dynamic_cast<TSoilElemEntityAdapter*>(entity) || dynamic_cast<TStructureEntityAdapter*>(entity) ||
        entity->IsLeaf())
      ++count;
    else count += ElementCount(entity->Children());
  }
  return count;
}

}  // namespace project_model_explorer

using namespace project_model_explorer;

// ---------------------------------------------------------------------------
// TProjectModelObject

TQvxIntrinsicPropertyDeclarationList* TProjectModelObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Shown", &TIPBoolean::StaticClassType(), {}, "Shown");
  list->Add("Elements", &TIPInteger::StaticClassType(), {ipkReadOnly}, "Elements");
  return list;
}

// An object without the property counts as shown.
bool TProjectModelObject::ShownValue() {
  TIPBoolean* shown = Property<TIPBoolean>("Shown");
  return !shown || shown->GetValue();
}

// Writes nothing when the value is already right. Callers either have FApplying set or run before
// the object observer is attached, so that objectChanged doesn't take this write for a command.
void TProjectModelObject::setShownQuietly(bool AValue) {
  TIPBoolean* shown = Property<TIPBoolean>("Shown");
  if (!shown || shown->GetValue() == AValue) return;
  const TScopedRevertLock lock(ObjectManager());
  shown->SetValue(AValue);
}

// ---------------------------------------------------------------------------
// TProjectModel

TProjectModel::TProjectModel(TModel* AModel, const TQvxObservableObjectList* APhases, TQvxObjectManager* AObjectManager)
    : FObjectManager(AObjectManager) {
  TEntity* root = nullptr;
  if (AModel) {
    // A model whose root can't be had is treated as one without an entity tree; the lists of the
    // data model are still tried below.
    try {
      root = AModel->Root();
    } catch (const std::exception&) {
      root = nullptr;
    }
  }
  // A list's position in FLists is its identifier, and add files objects there, so the lists must
  // exist before the first add.
  for (int i = 0; i <= kProjectGroupList; ++i)
    FLists.push_back(
        MetaClassAccess::Downcast<TQvxObjectList>(TQvxObjectList::StaticClassType().Create(nullptr, false)));
  // The root and the categories come first, because Category searches the root's children for the
  // parent of each later object.
  FRoot = add(TProjectModelKind::pmkRoot, "Model", nullptr);
  for (TProjectModelKind kind : kCategories) add(TProjectModelKind::pmkCategory, CategoryCaption(kind), FRoot);
  if (root) {
    std::unordered_map<const TEntity*, bool> visited;
    for (TEntity* child : root->ChildrenForModelExplorer()) collect(child, visited);
  }
  // Soil falls back on the data model separately from the rest. An entity tree that gave clusters
  // but no structure, load or boundary condition has just the latter three filled from there.
  if (AModel)
    addFromDataModel(AModel, SourceList(kProjectSoilList)->Count() == 0,
                     SourceList(kProjectStructureList)->Count() + SourceList(kProjectLoadList)->Count() +
                             SourceList(kProjectBoundaryConditionList)->Count() ==
                         0);
  if (APhases)
    for (int i = 0; i < APhases->Count(); ++i) {
      auto* stage = dynamic_cast<TQvxObservableObject*>(static_cast<const TQvxObjectList*>(APhases)->GetItem(i));
      // Entries that are null or no observable objects are passed over.
      if (!stage) continue;
      TProjectModelObject* phase =
          add(TProjectModelKind::pmkPhase, stage->GetName(), Category(TProjectModelKind::pmkPhase));
      phase->FStage = stage;
    }
  // Counted at the end, once the members of every object are complete. Root and categories are no
  // model items and get no count.
  for (const QvxPtr<TProjectModelObject>& object : FObjects) {
    std::vector<TEntity*> entities;
    CollectEntities(object.get(), entities);
    if (auto* elements = object->Property<TIPInteger>("Elements"); elements && object->IsModelItem()) {
      const TScopedRevertLock lock(FObjectManager);
      elements->SetValue(static_cast<std::int32_t>(ElementCount(entities)));
    }
  }
}

TProjectModel::~TProjectModel() {
  // The lists go before the objects they name, so no list is left with a freed object.
  const TScopedRevertLock lock(FObjectManager);
  FLists.clear();
  FObjects.clear();
}

// Makes an object, names it and files it under its parent and in the list of its kind. FObjects
// holds it for the life of the model. A null parent is allowed: the object then appears in its
// list but not in the tree.
TProjectModelObject* TProjectModel::add(TProjectModelKind AKind, const std::string& ACaption,
                                        TProjectModelObject* AParent) {
  const TScopedRevertLock lock(FObjectManager);
  QvxPtr<TProjectModelObject> object = TProjectModelObject::Create(FObjectManager);
  object->FKind = AKind;
  object->FCaption = ACaption;
  // Named apart from the project's own objects ("ExplorerCluster1Sand"), which they stand beside.
  if (FObjectManager)
    object->SetNameBasedOnString(AKind == TProjectModelKind::pmkRoot ? "Explorer" : "Explorer " + ACaption);
  else object->SetName("ProjectModel_" + std::to_string(FObjects.size()));
  // Written before the property may become read-only in the next step.
  if (TIPBoolean* shown = object->Property<TIPBoolean>("Shown")) shown->SetValue(true);
  // What is no model item takes its state from the objects below it, so its properties aren't open
  // to editing.
  if (!object->IsModelItem())
    for (const char* name : {"Shown", "Elements"})
      if (TQvxIntrinsicProperty* property = object->GetIntrinsicPropertyByName(name)) property->SetReadOnly(true);
  // Taken before the move, which leaves the local pointer empty.
  TProjectModelObject* added = object.get();
  FObjects.push_back(std::move(object));
  if (AParent) AParent->FChildren.push_back(added);
  FLists[static_cast<std::size_t>(ListOf(AKind))]->Add(added);
  return added;
}

// Sorts an entity into a category; pmkRoot is the answer for "no object of its own", on which
// collect goes on to the children.
TProjectModelKind TProjectModel::KindOf(TEntity* AEntity) {
  if (!AEntity) return TProjectModelKind::pmkRoot;
  if (dynamic_cast<TSoilClusterEntity*>(AEntity)) return TProjectModelKind::pmkSoil;
  // A structure adapter without an adaptee still counts as a structure.
  if (auto* structure = dynamic_cast<TStructureEntityAdapter*>(AEntity))
    return structure->Adaptee() ? KindOfStructure(structure->Adaptee()->StructureType())
                                : TProjectModelKind::pmkStructure;
  if (dynamic_cast<TStructureChainEntity*>(AEntity)) {
    // A chain has no type of its own and takes that of its first element: a chain that starts with
    // fsLineLoad is listed under the loads.
    TStructureEntityAdapter* first = FirstStructure(AEntity);
    return first && first->Adaptee() ? KindOfStructure(first->Adaptee()->StructureType())
                                     : TProjectModelKind::pmkStructure;
  }
  if (dynamic_cast<TStructureRigidBodyEntity*>(AEntity) || dynamic_cast<TConnectionEntity*>(AEntity))
    return TProjectModelKind::pmkStructure;
  return TProjectModelKind::pmkRoot;
}

void TProjectModel::collect(TEntity* AEntity, std::unordered_map<const TEntity*, bool>& AVisited) {
  // An entity that can be reached on two paths gives one object, and a loop in the tree comes to
  // an end.
  if (!AEntity || !AVisited.emplace(AEntity, true).second) return;
  // The mesh's nodes, stress points and the materials are no objects of the model.
  if (dynamic_cast<TNodeGroupEntity*>(AEntity) || dynamic_cast<TStressPointGroupEntity*>(AEntity) ||
      dynamic_cast<TMaterialGroupEntity*>(AEntity))
    return;
  const TProjectModelKind kind = KindOf(AEntity);
  // An entity that becomes an object closes its branch: its children, such as the elements of a
  // cluster, are reached through the object's members and get no objects of their own.
  if (kind != TProjectModelKind::pmkRoot) {
    std::string caption = AEntity->Caption();
    if (caption.empty()) caption = AEntity->Description();
    TProjectModelObject* object = add(kind, caption, Category(kind));
    object->FEntity = AEntity;
    object->FMembers.push_back(AEntity);
    // Only objects made here can be found by ObjectOf. Those from addFromDataModel stand for
    // several entities and aren't entered.
    FByEntity.emplace(AEntity, object);
    return;
  }
  // A structure group whose chains are its children, a soil volume, a described collection: look below.
  if (AEntity->IsLeaf()) return;
  for (TEntity* child : AEntity->ChildrenForModelExplorer()) collect(child, AVisited);
}

// Makes objects straight from the data model's lists. Elements for which the registry has no
// entity are left out of the members, so an object may end up with none; such an object is listed
// but changes nothing in the view.
void TProjectModel::addFromDataModel(TModel* AModel, bool ASoil, bool AStructures) {
  if (!ASoil && !AStructures) return;
  TEntityRegistry& registry = AModel->EntityRegistry();
  TDataModel* data = registry.DataModel();
  if (!data) return;
  if (ASoil)
    for (int i = 0; i < data->Clusters().Count(); ++i) {
      TCluster* cluster = data->Clusters()[i];
      // A cluster without soil elements has nothing to show or hide.
      if (!cluster || cluster->SoilElemList().Count() == 0) continue;
      // With ID 3 and a material named Sand, the untranslated caption is "Cluster 3 (Sand)".
      // MaterialX is used only when Material is missing.
      std::string caption = TranslateText("Cluster") + " " + std::to_string(cluster->ID());
      if (cluster->Material()) caption += " (" + cluster->Material()->Name() + ")";
      else if (cluster->MaterialX()) caption += " (" + cluster->MaterialX()->Name() + ")";
      TProjectModelObject* object = add(TProjectModelKind::pmkSoil, caption, Category(TProjectModelKind::pmkSoil));
      for (std::int32_t e = 0; e < cluster->SoilElemList().Count(); ++e)
        if (TEntity* entity = registry.GetInternalEntity(cluster->SoilElemList()[e]))
          object->FMembers.push_back(entity);
    }
  if (AStructures) {
    // By type, then by chain, in the order the list first names them.
    std::vector<std::pair<TStructureType, std::int32_t>> order;
    // The map groups by key but would list the groups sorted by type; the vector beside it keeps
    // the order of first appearance. Structures A1, B0, A1 give two objects, A1 with two members
    // and then B0 with one.
    std::map<std::pair<TStructureType, std::int32_t>, std::vector<TEntity*>> members;
    const TStructureList& structures = data->StructureList();
    for (int i = 0; i < structures.Count(); ++i) {
      TStructure* structure = structures[i];
      if (!structure) continue;
      const auto key = std::make_pair(structure->StructureType(), structure->ChainNo());
      auto [found, added] = members.try_emplace(key);
      if (added) order.push_back(key);
      if (TEntity* entity = registry.GetInternalEntity(structure)) found->second.push_back(entity);
    }
    for (const auto& key : order) {
      const TProjectModelKind kind = KindOfStructure(key.first);
      std::string caption = StructureTypeNames()[key.first];
      if (caption.empty()) caption = TranslateText("Structure");
      // Chain numbers of 0 or below aren't shown in the caption.
      if (key.second > 0) caption += " " + std::to_string(key.second);
      TProjectModelObject* object = add(kind, caption, Category(kind));
      // Each key stands in the order once, so its members can be moved out.
      object->FMembers = std::move(members[key]);
    }
  }
}

// Searches by caption, not by kind, as every category has the kind pmkCategory. Kinds without a
// category, such as pmkRoot, give null.
TProjectModelObject* TProjectModel::Category(TProjectModelKind AKind) const {
  for (TQvxObservableObject* child : FRoot->Children()) {
    auto* category = static_cast<TProjectModelObject*>(child);
    if (category->Caption() == CategoryCaption(AKind)) return category;
  }
  return nullptr;
}

const TQvxObjectList* TProjectModel::SourceList(std::int32_t AIdentifier) const {
  // The bounds are those of the constructor's loop; an identifier outside them gives null instead
  // of an exception.
  if (AIdentifier < 0 || AIdentifier > kProjectGroupList) return nullptr;
  return FLists[static_cast<std::size_t>(AIdentifier)].get();
}

TProjectModelObject* TProjectModel::ObjectOf(const TEntity* AEntity) const {
  const auto found = FByEntity.find(AEntity);
  return found == FByEntity.end() ? nullptr : found->second;
}

TProjectModelObject* TProjectModel::ObjectByCaption(TProjectModelKind AKind, const std::string& ACaption) const {
  TProjectModelObject* category = Category(AKind);
  if (!category) return nullptr;
  // Captions needn't be unique; the first object in tree order wins.
  for (TQvxObservableObject* child : category->Children())
    if (static_cast<TProjectModelObject*>(child)->Caption() == ACaption)
      return static_cast<TProjectModelObject*>(child);
  return nullptr;
}

// ---------------------------------------------------------------------------
// TProjectModelController, TCTProjectModelToControllers

const TControllerVisibilityDeterminationClass* TProjectModelController::GetVisibilityDeterminationClass() const {
  return &TProjectModelVisibilityDetermination::StaticClassType();
}

TCTProjectModelToControllers::~TCTProjectModelToControllers() = default;

void TCTProjectModelToControllers::SetModel(TProjectModel* AValue) {
  if (AValue == FModel) return;
  FModel = AValue;
  // Only marks the translation as outdated. The controllers follow at the next Translate, until
  // when the old model's objects should stay alive.
  SetTranslationValid(false);
}

TController* TCTProjectModelToControllers::ControllerOf(const TQvxObservableObject* AObject) {
  if (!AObject) return nullptr;
  // Brings the records up to date first, so a lookup right after SetModel already finds the
  // controllers of the new model.
  Translate();
  TObjectTranslation* record = ObjectTranslationList()->FindBySource(const_cast<TQvxObservableObject*>(AObject));
  return record ? dynamic_cast<TController*>(record->Translation()) : nullptr;
}

const TQvxObjectClass* TCTProjectModelToControllers::GetControllerClass() const {
  return &TProjectModelController::StaticClassType();
}

const TQvxObjectListClass* TCTProjectModelToControllers::GetControllerListClass() const {
  return &TControllerListBasic::StaticClassType();
}

bool TCTProjectModelToControllers::InitializeNewController(TController* AController, std::int32_t ASourceIdentifier) {
  switch (ASourceIdentifier) {
    // The group comes from the list the object was filed in, so a load or a boundary condition is
    // grouped with the structures.
    case kProjectSoilList: AController->SetControlledObjectGroup(cogSoil); return true;
    case kProjectStructureList:
    case kProjectLoadList:
    case kProjectBoundaryConditionList: AController->SetControlledObjectGroup(cogStructures); return true;
    case kProjectPhaseList: AController->SetControlledObjectGroup(cogNone); return true;
    case kProjectGroupList: AController->SetControlledObjectGroup(cogModel); return true;
    default: return false;
  }
}

void TCTProjectModelToControllers::DoTranslate() {
  TObjectTranslationList* records = ObjectTranslationList();
  // Without a model every list translates as empty; the list is made here, not kept: an object registers with
  // the identifier register of the project current when it is made, which may close before the program ends.
  const QvxPtr<TQvxObjectList> empty =
      FModel ? QvxPtr<TQvxObjectList>()
             : MetaClassAccess::Downcast<TQvxObjectList>(TQvxObjectList::StaticClassType().Create(nullptr, false));
  for (std::int32_t list = kProjectSoilList; list <= kProjectGroupList; ++list) {
    const TQvxObjectList* source = FModel ? FModel->SourceList(list) : empty.get();
    records->UpdateTranslationStatus(list, source, &TProjectModelObject::StaticClassType(),
                                     &TObjectTranslation::StaticClassType(), false);
  }
  // Run once, after every list has reported its status; the records marked as deleted are dropped
  // last.
  ApplyTranslationStatus();
  records->RemoveDeleted();
}

// ---------------------------------------------------------------------------
// TProjectModelExplorer

TProjectModelExplorer::TProjectModelExplorer()
    : FVisibilityObserver(std::make_unique<TObserver>(TNotifyEvent([this](TObject*) { visibilityChanged(); }))),
      FObjectObserver(std::make_unique<TObserver>(TNotifyEvent([this](TObject* ASender) { objectChanged(ASender); }))),
      FAutoMappingObserver(std::make_unique<TObserver>(TNotifyEvent([this](TObject*) {
        // While the explorer itself is writing, a change of the mapping isn't answered.
        if (!FApplying) applyCheckStates();
      }))) {
  // A phase of the explorer's own, independent of the project's phases: applyCheckStates passes it
  // to Initialize, which needs one, and the tree shows it as its current phase.
  const TQvxBasePhaseClass* initial = &TQvxInitialPhase::StaticClassType();
  FShownPhase = MetaClassAccess::Downcast<TQvxBasePhase>(initial->Create(nullptr, nullptr));
  FShownPhase->SetName("ShownPhase");
  FAutoMapping = TAutoMapping_Virtual::Create(nullptr);
  FAutoMapping->SetName("AutoMapping");
  // The viewer shows an object or hides it: an unchecked one is hidden.
  FAutoMapping->SetMappingFor(mvsPhaseCheckStateInactive, vsInvisible);
  // Attached after the default mapping is set, so that this first change isn't reported.
  FAutoMapping->AttachObserver(FAutoMappingObserver.get());
  TControllerList* list = Controllers();
  list->SetAutoMapping(FAutoMapping.get());
  // Without this list applyCheckStates returns early, and no check box would ever reach the view.
  list->CreateInternalControllerPhaseCheckStateList();
  if (TObservable* visibility = list->VisibilityStateObservable())
    visibility->AttachObserver(FVisibilityObserver.get());
}

// The observers go first, so that nothing below calls back into the explorer. Translating without
// a model then lets go of the controllers while their objects still exist, and the model is freed
// last.
TProjectModelExplorer::~TProjectModelExplorer() {
  FVisibilityObserver->DetachFromAll();
  FObjectObserver->DetachFromAll();
  FAutoMappingObserver->DetachFromAll();
  FTranslator.SetModel(nullptr);
  FTranslator.Translate();
  Controllers()->SetAutoMapping(nullptr);
  FCut.reset();
  FModel.reset();
}

void TProjectModelExplorer::LoadAutoMapping(const std::string& AAppIdentifier) {
  FAutoMapping->SetReportPersistenceErrors(false);
  try {
    FAutoMapping->LoadFromDefault(AAppIdentifier, true);
  } catch (const std::exception&) {
    // An unreadable file leaves the mapping as it was.
  }
  // Also runs after a failed load, with the mapping as it stands by then.
  applyCheckStates();
}

void TProjectModelExplorer::SetProject(TModel* AModel, const TQvxObservableObjectList* APhases,
                                       TStateManager* AViewStates, TQvxObjectManager* AObjectManager) {
  FDataModel = AModel;
  FPhases = APhases;
  FViewStates = AViewStates;
  FObjectManager = AObjectManager;
  Rebuild();
}

// Makes a new model and switches everything over to it. The old one is freed when FModel is
// assigned, which is after the translator has moved to the new objects. Pointers to objects of the
// old model end here, so callers must look them up again.
void TProjectModelExplorer::Rebuild() {
  FObjectObserver->DetachFromAll();
  std::unique_ptr<TProjectModel> model = std::make_unique<TProjectModel>(FDataModel, FPhases, FObjectManager);
  // What the view hides starts unchecked.
  if (FViewStates)
    for (std::int32_t list = kProjectSoilList; list <= kProjectBoundaryConditionList; ++list) {
      const TQvxObjectList* objects = model->SourceList(list);
      for (int i = 0; i < objects->Count(); ++i) {
        auto* object = static_cast<TProjectModelObject*>(objects->GetItem(i));
        object->FChecked = ShownInView(object);
        object->setShownQuietly(object->FChecked);
      }
    }
  FTranslator.SetModel(model.get());
  FTranslator.Translate();
  FModel = std::move(model);
  // The phase and step the entities belong to; IsStale compares them with the data model's present
  // ones.
  FBuiltPhase = FDataModel ? FDataModel->PhaseNr() : -1;
  FBuiltStep = FDataModel ? FDataModel->StepNr() : -1;
  for (std::int32_t list = kProjectSoilList; list <= kProjectBoundaryConditionList; ++list) {
    const TQvxObjectList* objects = FModel->SourceList(list);
    // Attached after the starting values of "Shown" are written, so these don't come back through
    // objectChanged.
    for (int i = 0; i < objects->Count(); ++i)
      static_cast<TProjectModelObject*>(objects->GetItem(i))->AttachObserver(FObjectObserver.get());
  }
  applyCheckStates();
  // Called last, when listeners find the new model, its controllers and its check states in place.
  if (OnRebuilt) OnRebuilt();
}

bool TProjectModelExplorer::IsStale() const {
  // Without a data model or a built model there is nothing that could be outdated, so the answer
  // is false.
  return FDataModel && FModel &&
         (!FDataModel->IsUpToDate() || FDataModel->PhaseNr() != FBuiltPhase || FDataModel->StepNr() != FBuiltStep);
}

bool TProjectModelExplorer::insideCut(TEntity* AEntity) const {
  // Without a cut, everything counts as inside.
  if (!FCut) return true;
  const TDoubleAABB box = GeometryOfEntity(AEntity);
  for (std::size_t i = 0; i < 3; ++i)
    if (box.min[i] > box.max[i]) return true;  // without geometry: not cut away
  // The centre of the box decides, so an entity is shown or hidden as a whole. A box from (0, 4,
  // 0) to (2, 6, 10) is tested at (1, 5, 5).
  return FCut->IsPointInside(
      {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, (box.min[2] + box.max[2]) / 2});
}

// Reads the check state back from the view: an object is shown when each of its entities inside
// the cut is visible. Where the view can't tell, because there are no entities, they are outdated
// or the cut hides them all, the stored check state is the answer.
bool TProjectModelExplorer::ShownInView(const TProjectModelObject* AObject) const {
  if (!FViewStates || !AObject) return false;
  if (IsStale()) return AObject->Checked();
  std::vector<TEntity*> entities;
  CollectEntities(AObject, entities);
  if (entities.empty()) return AObject->Checked();
  bool any = false;
  for (TEntity* entity : entities) {
    // What the cut hides says nothing of the check state.
    if (!insideCut(entity)) continue;
    any = true;
    // A single hidden entity is enough to call the whole object hidden.
    if (!FViewStates->Visibilities().GetState(entity)) return false;
  }
  return any || AObject->Checked();
}

void TProjectModelExplorer::SetChecked(TProjectModelObject* AObject, bool AValue) {
  // An object of a model built before a step change stands for entities that are gone: it is found again by its
  // caption in the new model.
  if (AObject && IsStale()) {
    // What identifies the object is copied now, since Rebuild frees the model it belongs to. A
    // category is found by its caption under the root, so the kind given for it here isn't used.
    const TProjectModelKind kind =
        AObject->Kind() == TProjectModelKind::pmkCategory ? TProjectModelKind::pmkRoot : AObject->Kind();
    const std::string caption = AObject->Caption();
    const bool category = AObject->Kind() == TProjectModelKind::pmkCategory;
    const bool root = AObject == FModel->Root();
    Rebuild();
    if (root) AObject = FModel->Root();
    else if (category) {
      AObject = nullptr;
      for (TQvxObservableObject* child : FModel->Root()->Children())
        if (static_cast<TProjectModelObject*>(child)->Caption() == caption)
          AObject = static_cast<TProjectModelObject*>(child);
    } else {
      // Null when the new model has no object of that caption; setChecked then does nothing.
      AObject = FModel->ObjectByCaption(kind, caption);
    }
  }
  setChecked(AObject, AValue);
}

// Checks or unchecks an object with everything below it, or switches the project's phase when the
// object is a phase. AObject must belong to the present model.
void TProjectModelExplorer::setChecked(TProjectModelObject* AObject, bool AValue) {
  if (!AObject || !FModel) return;
  if (AObject->Kind() == TProjectModelKind::pmkPhase) {
    const bool current = IsCurrentPhase && IsCurrentPhase(AObject->Stage());
    // A phase can only be switched to: unchecking one, or checking the current one, changes
    // nothing.
    if (!AValue || current || !OnSwitchPhase || !AObject->Stage()) return;
    // The rebuild frees AObject, so nothing may use it afterwards.
    if (OnSwitchPhase(AObject->Stage())) Rebuild();
    return;
  }
  // An explicit look of the object (and of its objects) gives way to the new check state.
  const std::function<void(TProjectModelObject*)> set = [&](TProjectModelObject* AItem) {
    // Phases below are passed over, so that checking the root doesn't switch the phase.
    if (AItem->Kind() == TProjectModelKind::pmkPhase) return;
    AItem->FChecked = AValue;
    AItem->setShownQuietly(AValue);
    if (TController* controller = FTranslator.ControllerOf(AItem)) controller->SetVisibilityState(vsAuto);
    for (TQvxObservableObject* child : AItem->Children()) set(static_cast<TProjectModelObject*>(child));
  };
  // Silences the observers during the walk; otherwise each object's change would update the view
  // by itself.
  FApplying = true;
  TryFinally([&] { set(AObject); }, [&] { FApplying = false; });
  // Must follow the reset of FApplying, because its last step, visibilityChanged, does nothing
  // while the flag is set.
  applyCheckStates();
}

void TProjectModelExplorer::objectChanged(TObject* ASender) {
  // The explorer's own writes of "Shown" end here; what gets past is a change from elsewhere.
  if (FApplying) return;
  auto* object = dynamic_cast<TProjectModelObject*>(ASender);
  // A command (or its undo) set "Shown": the check state follows.
  if (object && object->IsModelItem() && object->ShownValue() != object->Checked())
    setChecked(object, object->ShownValue());
}

// Lists the selected model items in tree order; a selected category or root isn't among them.
std::vector<TProjectModelObject*> TProjectModelExplorer::SelectedObjects() {
  std::vector<TProjectModelObject*> selected;
  if (!FModel) return selected;
  const std::function<void(TProjectModelObject*)> walk = [&](TProjectModelObject* AObject) {
    TController* controller = FTranslator.ControllerOf(AObject);
    if (controller && controller->Selected() && AObject->IsModelItem()) selected.push_back(AObject);
    for (TQvxObservableObject* child : AObject->Children()) walk(static_cast<TProjectModelObject*>(child));
  };
  walk(FModel->Root());
  return selected;
}

bool TProjectModelExplorer::CutTo(const std::vector<TProjectModelObject*>& AObjects) {
  std::vector<TQvxObservableObject*> sources(AObjects.begin(), AObjects.end());
  std::erase(sources, nullptr);
  // The cut is made from the entities' geometry, which an outdated model no longer has.
  if (IsStale()) return false;
  QvxPtr<TCutVolume> cut = TCutVolume::Cut(nullptr, sources, &GeometryOfProjectModelObject);
  // A failed cut leaves the previous one in force.
  if (!cut) return false;
  cut->SetSourceGeometry(&GeometryOfProjectModelObject);
  FCut = std::move(cut);
  FCutSources.clear();
  // Captions are kept instead of pointers, as the objects are gone after the next Rebuild.
  for (TProjectModelObject* object : AObjects)
    if (object) FCutSources.push_back(object->Caption());
  // The cut changes what the view shows but not the check states, so removing it brings back what
  // is checked.
  visibilityChanged();
  return true;
}

void TProjectModelExplorer::RemoveCut() {
  if (!FCut) return;
  FCut.reset();
  FCutSources.clear();
  visibilityChanged();
}

// Brings check states, controllers and view into line in three steps: states are worked out from
// the leaves up, written over those the phase check list found, and passed on to the view.
void TProjectModelExplorer::applyCheckStates() {
  if (!FModel) return;
  TControllerList* list = Controllers();
  auto* states = static_cast<TControllerPhaseCheckStateList*>(list->ControllerPhaseCheckStateList());
  if (!states) return;
  // The categories and the root follow their objects.
  const std::function<TControllerCheckState(TProjectModelObject*)> stateOf =
      [&](TProjectModelObject* AObject) -> TControllerCheckState {
    // A phase is checked when it is the project's current one.
    if (AObject->Kind() == TProjectModelKind::pmkPhase) {
      AObject->FChecked = IsCurrentPhase && IsCurrentPhase(AObject->Stage());
      return AObject->FChecked ? ccsChecked : ccsUnchecked;
    }
    // An object without children answers with its own check state, while an empty category has
    // none to give.
    if (AObject->Children().empty())
      return AObject->Kind() == TProjectModelKind::pmkCategory || AObject->Kind() == TProjectModelKind::pmkRoot
                 ? ccsNoChildren
                 : (AObject->Checked() ? ccsChecked : ccsUnchecked);
    // The phases say nothing of what the model shows.
    if (AObject == FModel->Category(TProjectModelKind::pmkPhase)) {
      // The phases are still visited, because that is what updates their check marks; their result
      // is left out of the root's state.
      for (TQvxObservableObject* child : AObject->Children()) stateOf(static_cast<TProjectModelObject*>(child));
      return ccsNoChildren;
    }
    TControllerCheckState combined = ccsNoChildren;
    for (TQvxObservableObject* child : AObject->Children()) {
      const TControllerCheckState state = stateOf(static_cast<TProjectModelObject*>(child));
      if (state == ccsNoChildren) continue;
      // Checked, checked, unchecked runs through checked, checked and mixed, and mixed stays
      // whatever follows.
      combined = combined == ccsNoChildren || combined == state ? state : ccsMixed;
    }
    if (combined != ccsNoChildren) {
      // A mixed group counts as shown; only a wholly unchecked one doesn't.
      AObject->FChecked = combined != ccsUnchecked;
      AObject->setShownQuietly(AObject->FChecked);
    }
    return combined;
  };
  std::unordered_map<const TQvxObservableObject*, TControllerCheckState> byObject;
  FApplying = true;
  TryFinally(
      [&] {
        const std::function<void(TProjectModelObject*)> walk = [&](TProjectModelObject* AObject) {
          // stateOf goes through the whole subtree again for every object, which stays cheap as
          // the tree has just three levels.
          byObject[AObject] = stateOf(AObject);
          for (TQvxObservableObject* child : AObject->Children()) walk(static_cast<TProjectModelObject*>(child));
        };
        walk(FModel->Root());
        list->BeginUpdate();
        TryFinally(
            [&] {
              // Called for its one state per controller; the values it determines are replaced in
              // the loop below.
              states->Initialize(list, FShownPhase.get());
              for (int i = 0; i < states->GetCount(); ++i) {
                TControllerPhaseCheckState* state = states->GetItems(i);
                auto* object = dynamic_cast<TProjectModelObject*>(state->Controller()->ModelObject());
                const auto found = byObject.find(state->Controller()->ModelObject());
                // Controllers of objects outside the present model are given "no children".
                const TControllerCheckState checkState = found == byObject.end() ? ccsNoChildren : found->second;
                state->SetCheckState(checkState);
                // A phase's check box is the phase's: it leaves the look alone.
                const bool phase = object && object->Kind() == TProjectModelKind::pmkPhase;
                // Unchecked gives the pair (true, false), checked and mixed give (true, true), and
                // "no children" and phases give (false, true).
                state->Controller()->AutoParameters().SetState(checkState != ccsNoChildren && !phase,
                                                               checkState != ccsUnchecked || phase);
              }
            },
            [&] { list->EndUpdate(); });
      },
      [&] { FApplying = false; });
  // Runs after FApplying is reset, as it would return at once otherwise.
  visibilityChanged();
}

void TProjectModelExplorer::visibilityChanged() {
  // Entities of a model built before a step change are gone: nothing is touched until the explorer is built again.
  if (FApplying || !FModel || !FViewStates || IsStale()) return;
  bool changed = false;
  // The single changes are bundled into one update, which is closed even when a step throws.
  FViewStates->BeginUpdate();
  TryFinally(
      [&] {
        for (std::int32_t list = kProjectSoilList; list <= kProjectBoundaryConditionList; ++list) {
          const TQvxObjectList* objects = FModel->SourceList(list);
          for (int i = 0; i < objects->Count(); ++i) {
            auto* object = static_cast<TProjectModelObject*>(objects->GetItem(i));
            TController* controller = FTranslator.ControllerOf(object);
            // Objects without members have nothing in the view to switch.
            if (!controller || object->Members().empty()) continue;
            // Every state other than vsInvisible counts as visible, as the view knows only shown
            // and hidden.
            const bool visible = controller->GetVisibilityState(true) != vsInvisible;
            for (TEntity* entity : object->Members()) {
              const bool shown = visible && insideCut(entity);
              // Equal states aren't written again, so OnViewStatesChanged is called only when
              // something in the view differs.
              if (FViewStates->Visibilities().GetState(entity) == shown) continue;
              FViewStates->Visibilities().SetState(entity, shown, true);
              changed = true;
            }
          }
        }
      },
      [&] { FViewStates->EndUpdate(true); });
  if (changed && OnViewStatesChanged) OnViewStatesChanged();
}

// ---------------------------------------------------------------------------
// TProjectModelTree

TProjectModelTree::TProjectModelTree(IModelTreeView* AView, TProjectModelExplorer& AExplorer)
    : TModelTree_Virtual(AView,
                         [](TModelTree_Virtual* ATree) { return std::make_unique<TModelTreeRenderer_Virtual>(ATree); }),
      FExplorer(AExplorer) {
  AddVisibilityManager(&ObjectsOnly());
  // The model's objects are selected; a category or the root selects its objects.
  SetCustomIsSelectableFunction([](TQvxObject* AObject) {
    auto* object = dynamic_cast<TProjectModelObject*>(AObject);
    return object && object->IsModelItem();
  });
}

TProjectModelTree::~TProjectModelTree() {
  // The callback holds a pointer to this tree and would outlive it in the explorer. The explorer
  // must therefore still exist when the tree is destroyed.
  FExplorer.OnRebuilt = nullptr;
  ClassTranslator()->SetTree(nullptr);
}

void TProjectModelTree::Attach() {
  // A new model has a new root.
  FExplorer.OnRebuilt = [this] { Attach(); };
  ClassTranslator()->SetSourceControllers(&FExplorer.Translator());
  // Without a model the tree is given a null root.
  SetRootObject(FExplorer.Model() ? FExplorer.Model()->Root() : nullptr);
  SetForcedCurrentPhase(FExplorer.ShownPhase());
  // The translation belongs to the former root, so it is made invalid before the view is asked to
  // redraw.
  ClassTranslator()->SetTranslationValid(false);
  ClassTranslator()->InvalidateVirtualTree();
  View()->Invalidate();
}

// The tree shows no properties, so there is nothing to open an editor for.
TEditLinkRef TProjectModelTree::CreateEditLink(TQvxIntrinsicProperty*, TQvxObservableObject*) { return nullptr; }

void TProjectModelTree::EndCheckboxClick(TVirtualNode* ANode) {
  // Both values are read before the base class ends the click. It is given no node, and the
  // toggling goes through the explorer, which also handles phases and outdated models.
  const bool captured = CapturedCheckbox();
  TController* controller = ANode ? GetController(View()->NodeData(ANode)) : nullptr;
  TModelTree_Virtual::EndCheckboxClick(nullptr);
  if (captured && controller) FExplorer.ToggleChecked(dynamic_cast<TProjectModelObject*>(controller->ModelObject()));
}

// ---------------------------------------------------------------------------

void RegisterProjectModelExplorer() {
  // A second call changes nothing, so the accessor is registered once.
  if (RegisteredAccessor()) return;
  RegisteredAccessor() = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAProjectModelObject>());
}

void UnregisterProjectModelExplorer() {
  if (!RegisteredAccessor()) return;
  TObjectAccessors::UnregisterAccessor(RegisteredAccessor());
  // Reset, so that the accessor can be registered again later.
  RegisteredAccessor() = nullptr;
}

}  // namespace qvx
