// The model explorer of the open project: the project's model (its soil
// clusters, structures, loads, boundary conditions and phases) as observable
// objects, the class translator that makes the explorer's controllers for them,
// and the link from the controllers' visibility to what a view shows.
//
// TProjectModel stands for the entity tree of one phase of the project's data
// model (either route: the files or the project database build the same
// entities) and for the project's phase stages: one TProjectModelObject per
// soil cluster, structural object, load and boundary condition, grouped under
// the categories "Soil", "Structures", "Loads", "Boundary conditions" and
// "Phases" below one root. TCTProjectModelToControllers makes one controller
// per object, category and root (the root's controller lets the model tree
// show the root's children). TProjectModelExplorer keeps both for a model and
// a view's states: a controller that becomes invisible hides its entities in
// the view, a visible one shows them; checking or unchecking an object in the
// tree (its check state in the shown phase) makes it visible or invisible.
//
//   TProjectModelExplorer explorer;
//   explorer.SetProject(model, manager->Phases(), &view.VisibilityManager());
//   explorer.SetChecked(explorer.Model()->ObjectOf(pileEntity), false);   // hidden in the view
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Observers.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ModelTreeVirtual.h"

namespace qvx {

class TCutVolume;
class TEntity;
class TModel;
class TQvxBasePhase;
class TQvxObjectManager;
class TQvxObservableObjectList;
class TStateManager;

// What a project model object stands for.
enum class TProjectModelKind : std::uint8_t {
  pmkRoot,
  pmkCategory,
  pmkSoil,
  pmkStructure,
  pmkLoad,
  pmkBoundaryCondition,
  pmkPhase
};

// The source-list identifiers of the translator (bit 30 stays clear for user features).
inline constexpr std::int32_t kProjectSoilList = 0;
inline constexpr std::int32_t kProjectStructureList = 1;
inline constexpr std::int32_t kProjectLoadList = 2;
inline constexpr std::int32_t kProjectBoundaryConditionList = 3;
inline constexpr std::int32_t kProjectPhaseList = 4;
inline constexpr std::int32_t kProjectGroupList = 5;

// One object of the project's model in the explorer: an entity of the data
// model (a cluster, a structural object), a category of them, a phase stage,
// or the root. Its children are what the tree shows below it. Checked is the
// check state the explorer shows for it; a category or the root is checked
// when all its children are.
//
// Its properties, which the selection of the explorer edits: "Shown" (whether
// the view shows it: its check state; a change through a command, or its
// undo, checks or unchecks it) and "Elements" (how many elements it stands
// for, read only).
class TProjectModelObject : public TQvxObservableObject {
  QVX_METACLASS(TProjectModelObject, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ProjectModelObject"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The value of "Shown" (true when the object has none).
  bool ShownValue();
  // Whether the object is one of the model's (no category, root or phase): what a selection holds.
  bool IsModelItem() const {
    return FKind != TProjectModelKind::pmkRoot && FKind != TProjectModelKind::pmkCategory &&
           FKind != TProjectModelKind::pmkPhase;
  }

  TProjectModelKind Kind() const { return FKind; }
  // The entity shown (null for categories, the root, phases, and objects made
  // of the data model's elements).
  TEntity* Entity() const { return FEntity; }
  // The entities the view shows of the object: its entity, or the entities of
  // its elements (a cluster or a structural object the entity tree does not
  // describe).
  const std::vector<TEntity*>& Members() const { return FMembers; }
  // The phase stage (phases only).
  TQvxObservableObject* Stage() const { return FStage; }
  const std::string& Caption() const { return FCaption; }
  const std::vector<TQvxObservableObject*>& Children() const { return FChildren; }
  bool Checked() const { return FChecked; }

private:
  friend class TProjectModel;
  friend class TProjectModelExplorer;
  // Sets "Shown" without an undo step (the explorer's own bookkeeping).
  void setShownQuietly(bool AValue);
  TProjectModelKind FKind = TProjectModelKind::pmkRoot;
  TEntity* FEntity = nullptr;
  std::vector<TEntity*> FMembers;
  TQvxObservableObject* FStage = nullptr;
  std::string FCaption;
  std::vector<TQvxObservableObject*> FChildren;
  bool FChecked = true;
};

// The objects of one project's model, owned, made from the model's root entity
// and the project's phase stages. An entity that stands under two parents (a
// cluster under its volume and under its material) gets one object. A project
// without an entity description (its root holds only the mesh's groups) gets
// its soil clusters and structural objects from the data model: one object
// per cluster ("Cluster <n>" and its material) with the cluster's elements,
// and one per chain of a structure type with its elements.
class TProjectModel {
public:
  // AModel may be null (then only the phases); APhases: the project's phase
  // stages (may be null). With AObjectManager (the project's) the objects are
  // its objects, named after their captions ("ExplorerCluster1Sand"), so that the project's
  // interpreter reaches their properties and undoes its edits of them; making
  // and freeing them records no undo step.
  TProjectModel(TModel* AModel, const TQvxObservableObjectList* APhases, TQvxObjectManager* AObjectManager = nullptr);
  ~TProjectModel();
  TProjectModel(const TProjectModel&) = delete;
  TProjectModel& operator=(const TProjectModel&) = delete;

  TProjectModelObject* Root() const { return FRoot; }
  // The category of the kind (null for the root, categories and unknown kinds).
  TProjectModelObject* Category(TProjectModelKind AKind) const;
  // The objects of a source list of the translator (identifiers above).
  const TQvxObjectList* SourceList(std::int32_t AIdentifier) const;
  // The object that stands for the entity; null when none does.
  TProjectModelObject* ObjectOf(const TEntity* AEntity) const;
  // The object of the caption among the objects of the kind; null when none.
  TProjectModelObject* ObjectByCaption(TProjectModelKind AKind, const std::string& ACaption) const;
  // The kind an entity is shown as; pmkRoot for an entity that is not shown
  // itself (the explorer looks below it).
  static TProjectModelKind KindOf(TEntity* AEntity);

private:
  TProjectModelObject* add(TProjectModelKind AKind, const std::string& ACaption, TProjectModelObject* AParent);
  void collect(TEntity* AEntity, std::unordered_map<const TEntity*, bool>& AVisited);
  void addFromDataModel(TModel* AModel, bool ASoil, bool AStructures);

  TQvxObjectManager* FObjectManager = nullptr;
  std::vector<QvxPtr<TProjectModelObject>> FObjects;
  std::vector<QvxPtr<TQvxObjectList>> FLists;
  std::unordered_map<const TEntity*, TProjectModelObject*> FByEntity;
  TProjectModelObject* FRoot = nullptr;
};

// A controller of the project's model: an automatic visibility follows its
// check state, through its list's auto mapping when the list has one (the
// states of an active and of an inactive phased object), else opaque when
// checked and invisible when not.
class TProjectModelController : public TControllerBasic {
  QVX_METACLASS(TProjectModelController, TControllerBasic)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ProjectModelController"; }
  const TControllerVisibilityDeterminationClass* GetVisibilityDeterminationClass() const override;
};

// The class translator from the project's model to the explorer's controllers:
// one controller per object of the six source lists; soil controllers in the
// group "Soil", structures, loads and boundary conditions in "Structures", the
// root and the categories in "Model". A new model reconciles the records (the
// objects of the old one lose their controllers).
class TCTProjectModelToControllers : public TCTToControllers_Virtual {
  QVX_TRANSLATOR_CLASS(TCTProjectModelToControllers, TCTToControllers_Virtual)

public:
  TCTProjectModelToControllers() = default;
  ~TCTProjectModelToControllers() override;

  TProjectModel* Model() const { return FModel; }
  // Not owned; invalidates the translation.
  void SetModel(TProjectModel* AValue);
  // The controller of a model object (null when it has none).
  TController* ControllerOf(const TQvxObservableObject* AObject);

  const TQvxObjectClass* GetControllerClass() const override;
  const TQvxObjectListClass* GetControllerListClass() const override;
  // False for an identifier of no source list.
  bool InitializeNewController(TController* AController, std::int32_t ASourceIdentifier) override;
  bool GetAllowsPhase() const override { return true; }

protected:
  void DoTranslate() override;

private:
  TProjectModel* FModel = nullptr;
};

// The explorer of one open project: its model, the translator, the phase the
// tree shows check boxes for, the view states it drives, and the cut the view
// is limited to.
class TProjectModelExplorer {
public:
  TProjectModelExplorer();
  ~TProjectModelExplorer();
  TProjectModelExplorer(const TProjectModelExplorer&) = delete;
  TProjectModelExplorer& operator=(const TProjectModelExplorer&) = delete;

  // Builds the model from AModel's root entity (none when it cannot build it)
  // and the phase stages, translates, and takes the view's states as the check
  // states (an entity hidden in the view starts unchecked). AViewStates may be
  // null (nothing is shown or hidden then). AObjectManager: the project's (the
  // objects become its objects, see TProjectModel), or null.
  void SetProject(TModel* AModel, const TQvxObservableObjectList* APhases, TStateManager* AViewStates,
                  TQvxObjectManager* AObjectManager = nullptr);
  // Builds again from the same model (after a step or phase change).
  void Rebuild();
  // Whether the model's entities were built again since the explorer's model
  // was made (a step or phase change): until it is built again, the explorer
  // leaves the view's states alone.
  bool IsStale() const;
  // Builds again when stale.
  void EnsureCurrent() {
    if (IsStale()) Rebuild();
  }

  TProjectModel* Model() const { return FModel.get(); }
  TCTProjectModelToControllers& Translator() { return FTranslator; }
  TControllerList* Controllers() { return FTranslator.Controllers(); }
  // The phase whose check states the tree shows (the explorer's own).
  TQvxBasePhase* ShownPhase() const { return FShownPhase.get(); }
  // The auto mapping assigned to the explorer's controller list (and handed on
  // to its aggregates): a checked object is shown opaque, an unchecked one is
  // hidden, unless the mapping is set otherwise. A look other than invisible
  // shows the object in the view.
  TAutoMapping_Virtual* AutoMapping() const { return FAutoMapping.get(); }
  // Reads the auto mapping from the user's own settings file of the
  // application ("AutoMappings"); without a file, or with one it cannot read,
  // the mapping stays as it was. The view follows the mapping read.
  void LoadAutoMapping(const std::string& AAppIdentifier);

  // Checks or unchecks the object (for a category or the root: all of its
  // objects); the controllers' automatic visibility follows, and with it the
  // view. Checking a phase that is not the project's current one switches to
  // it (through OnSwitchPhase); unchecking a phase does nothing.
  void SetChecked(TProjectModelObject* AObject, bool AValue);
  void ToggleChecked(TProjectModelObject* AObject) {
    if (AObject) SetChecked(AObject, !AObject->Checked());
  }
  // Whether the view shows the object's entities (false without view states).
  bool ShownInView(const TProjectModelObject* AObject) const;

  // The objects of the model whose controllers are selected, in the tree's order.
  std::vector<TProjectModelObject*> SelectedObjects();

  // Limits the view to the part of the model the objects share (their cut
  // volume): an element outside it is hidden, whatever its object's check
  // state. False, leaving the view as it was, when the objects share no part.
  bool CutTo(const std::vector<TProjectModelObject*>& AObjects);
  // The whole model again (as the check states say).
  void RemoveCut();
  // The cut the view is limited to (null when none), and the captions of the objects it was made of.
  TCutVolume* Cut() const { return FCut.get(); }
  const std::vector<std::string>& CutSources() const { return FCutSources; }

  // Told after the view's states changed through the explorer.
  std::function<void()> OnViewStatesChanged;
  // Whether the phase stage is the project's current phase (none: no phase is).
  std::function<bool(TQvxObservableObject* AStage)> IsCurrentPhase;
  // Makes the phase stage the project's current phase; true when it did. The
  // explorer builds its model again afterwards.
  std::function<bool(TQvxObservableObject* AStage)> OnSwitchPhase;
  // Told when the model was built again (its objects are new; the old ones are gone).
  std::function<void()> OnRebuilt;

private:
  void applyCheckStates();
  void visibilityChanged();
  void objectChanged(TObject* ASender);
  void setChecked(TProjectModelObject* AObject, bool AValue);
  bool insideCut(TEntity* AEntity) const;

  TModel* FDataModel = nullptr;
  const TQvxObservableObjectList* FPhases = nullptr;
  TStateManager* FViewStates = nullptr;
  TQvxObjectManager* FObjectManager = nullptr;
  // The model's phase and step the explorer's model was made of.
  std::int32_t FBuiltPhase = -1;
  std::int32_t FBuiltStep = -1;
  std::unique_ptr<TProjectModel> FModel;
  TCTProjectModelToControllers FTranslator;
  QvxPtr<TQvxBasePhase> FShownPhase;
  QvxPtr<TAutoMapping_Virtual> FAutoMapping;
  QvxPtr<TCutVolume> FCut;
  std::vector<std::string> FCutSources;
  std::unique_ptr<TObserver> FVisibilityObserver;
  std::unique_ptr<TObserver> FObjectObserver;
  std::unique_ptr<TObserver> FAutoMappingObserver;
  bool FApplying = false;
};

// The model tree of the explorer: names are not edited here, and a click on a
// check box checks or unchecks the object through the explorer.
class TProjectModelTree : public TModelTree_Virtual {
public:
  TProjectModelTree(IModelTreeView* AView, TProjectModelExplorer& AExplorer);
  ~TProjectModelTree() override;
  std::string ClassName() const override { return "TProjectModelTree"; }

  // Shows the explorer's controllers below its root, with check boxes for its phase.
  void Attach();
  bool CanEdit(TVirtualNode* ANode, int AColumn) override { return false; }
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override;
  void EndCheckboxClick(TVirtualNode* ANode) override;

private:
  TProjectModelExplorer& FExplorer;
};

// Registers (unregisters) the accessor of the project model's objects.
void RegisterProjectModelExplorer();
void UnregisterProjectModelExplorer();

}  // namespace qvx
