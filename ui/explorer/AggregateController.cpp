#include "ui/explorer/AggregateController.h"

#include "runtime/Exceptions.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"

namespace qvx {

namespace aggregate_controller {
constexpr const char* kControllerNamePrefix = "ALC_for_";

bool canDeactivate(TQvxUserFeature* AFeature) {
  return AFeature && AFeature->AccessStrategyClass() && AFeature->AccessStrategyClass()->HasDeactivationAbility();
}
}  // namespace aggregate_controller

// ---------------------------------------------------------------------------
// TAggregateController

void TAggregateController::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FModelObjectObserver =
      std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { modelObjectChanged(Sender); }));
}

void TAggregateController::_Destroy() {
  if (FModelObjectObserver) FModelObjectObserver->DetachFromAll();
  FModelObjectObserver.reset();
  inherited::_Destroy();
}

void TAggregateController::modelObjectChanged(TObject* Sender) {
  auto* object = dynamic_cast<TQvxObject*>(Sender);
  if (object && object->IsFreedOrBeingDestroyed()) SetModelObject(nullptr);
}

void TAggregateController::SetModelObject(TQvxObservableObject* AValue) {
  if (FModelObjectObserver) FModelObjectObserver->DetachFromAll();
  inherited::SetModelObject(AValue);
  if (AValue && FModelObjectObserver) AValue->AttachObserver(FModelObjectObserver.get());
}

void TAggregateController::SetAndPropagateVisibility(TVisibilityState AVisibilityState, bool APropagateUp,
                                                     const TGUID& AActor) {
  if (!FCTAggregateListToController) return;
  for (TController* leading : FCTAggregateListToController->CreateLeadingControllerList(ModelObject()))
    leading->SetAndPropagateVisibility(AVisibilityState, APropagateUp, AActor);
}

const TControllerVisibilityDeterminationClass* TAggregateControllerBasic::GetVisibilityDeterminationClass() const {
  return &TControllerVisibilityDeterminationBasic::StaticClassType();
}

const TQvxObjectListClass* TAggregateControllerBasic::GetControllerListClass() const {
  return &TControllerListBasic::StaticClassType();
}

// ---------------------------------------------------------------------------
// TAggregateClassTree

TAggregateClassTreeItem* TAggregateClassTree::Add(TAggregateClassTreeItem* AParent, const ClassInfo* AItemClass,
                                                  const std::string& AName, TController* AController,
                                                  TObjectTranslation* AObjectTranslation) {
  FItems.push_back(
      std::make_unique<TAggregateClassTreeItem>(AParent, AItemClass, AName, AController, AObjectTranslation));
  return FItems.back().get();
}

TAggregateClassTreeItem* TAggregateClassTree::Find(TAggregateClassTreeItem* AParent, const ClassInfo* AItemClass,
                                                   const std::string& AName) const {
  for (const auto& item : FItems)
    if (item->Parent() == AParent && item->ItemClass() == AItemClass && item->Name() == AName) return item.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// TCTAggregateListToController

TCTAggregateListToController::TCTAggregateListToController() {
  FTreeItems = TQvxObservableObjectList::Create(nullptr, true);
  QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
  FAggregateList = aggregate.get();
  FTreeItems->Add(aggregate.release());
  FRootModelGroup = TModelGroup::CreateGroup(nullptr, nullptr, &TAggregateList::StaticClassType(), FTreeItems.get(),
                                             TModelGroupOptions{mgoSupportsControllers}, nullptr);
  FAggregateListControllerObserver =
      std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { aggregateControllerChanged(Sender); }));
}

TCTAggregateListToController::~TCTAggregateListToController() {
  FAggregateListControllerObserver.reset();
  FRootModelGroup.reset();
  FTreeItems.reset();
  FAggregateList = nullptr;
  FNewClassTree.reset();
  FPreviousClassTree.reset();
}

TQvxObservableObject* TCTAggregateListToController::GetRootObject() { return FRootModelGroup.get(); }

const TQvxObjectClass* TCTAggregateListToController::GetAggregateControllerClass() const {
  throw EAbstractError("Abstract Error");
}

void TCTAggregateListToController::SetLeadingControllerList(TControllerList* AValue) {
  if (AValue == FLeadingControllerList) return;
  FLeadingControllerList = AValue;
  if (AValue && AValue->AutoMapping()) Controllers()->SetAutoMapping(AValue->AutoMapping());
}

void TCTAggregateListToController::ForceRebuildAggregateList() { FAggregateList->RefreshList(true); }

std::vector<TController*> TCTAggregateListToController::CreateLeadingControllerList(
    TQvxObservableObject* AModelObject) {
  std::vector<TController*> leading;
  if (!FLeadingControllerList || !AModelObject) return leading;
  if (auto* aggregate = dynamic_cast<TAggregateList*>(AModelObject)) {
    for (int i = 0; i < aggregate->Count(); ++i)
      if (TController* controller = FLeadingControllerList->ControllerOfGeometryObject(aggregate->UncontrolledItems(i)))
        leading.push_back(controller);
  } else if (auto* feature = dynamic_cast<TQvxUserFeature*>(AModelObject);
             aggregate_controller::canDeactivate(feature)) {
    for (TQvxUserFeature* source : TSUFSharedHelper::CreateSharedUserFeatureListFromUF(feature))
      if (TController* controller = FLeadingControllerList->ControllerOfGeometryObject(source))
        leading.push_back(controller);
  }
  return leading;
}

void TCTAggregateListToController::UpdateControllerVisibilities() {
  TControllerList* own = Controllers();
  if (!FLeadingControllerList || own->Count() < 2) return;
  for (int i = 1; i < own->Count(); ++i) {
    TController* controller = own->GetItems(i);
    TVisibilityState state = vsUnknown;
    for (TController* leading : CreateLeadingControllerList(controller->ModelObject())) {
      state = CombineVisibilityStates(state, leading->GetVisibilityState(false));
      if (state == vsMixed) break;
    }
    controller->SetVisibilityState(state == vsUnknown ? vsFullyVisible : state);
  }
  own->GetItems(0)->SetVisibilityState(own->GetItems(1)->GetVisibilityState(false));
}

void TCTAggregateListToController::aggregateControllerChanged(TObject* Sender) {
  auto* controller = dynamic_cast<TController*>(Sender);
  if (!controller || !FAggregateList) return;
  const TGUID actor = TUniqueID::Make().Guid;
  const TVisibilityState state = controller->GetVisibilityState(false);
  for (int i = 0; i < FAggregateList->Count(); ++i)
    if (auto* member = dynamic_cast<TController*>(FAggregateList->Items(i)))
      member->SetAndPropagateVisibility(state, true, actor);
}

TAggregateClassTreeItem* TCTAggregateListToController::AddTreeItem(TQvxObservableObject* AObject,
                                                                   TAggregateClassTreeItem* AParentItem,
                                                                   TAggregateClassTreeItem* APreviousParentItem,
                                                                   TAggregateClassTreeItem*& APreviousItem) {
  const std::string name = AObject->GetName();
  APreviousItem =
      FPreviousClassTree ? FPreviousClassTree->Find(APreviousParentItem, &AObject->ClassType(), name) : nullptr;
  TController* controller = nullptr;
  TObjectTranslation* record = nullptr;
  if (APreviousItem) {
    controller = APreviousItem->Controller();
    record = APreviousItem->ObjectTranslation();
    Controllers()->Extract(controller);
    TObjectTranslationList* records = ObjectTranslationList();
    for (int i = 0; i < records->Count(); ++i)
      if (records->GetItems(i) == record) {
        records->Delete(i);
        break;
      }
  } else {
    QvxPtr<TQvxObject> made = GetAggregateControllerClass()->Create(nullptr);
    auto* aggregateController = dynamic_cast<TAggregateController*>(made.get());
    if (!aggregateController) throw EInvalidCast("Invalid class typecast");
    made.release();
    aggregateController->SetCTAggregateListToController(this);
    controller = aggregateController;
    record = TObjectTranslation::Create(AObject, controller).release();
  }
  controller->SetModelObject(AObject);
  static_cast<TAggregateController*>(controller)->SetControllerName(aggregate_controller::kControllerNamePrefix + name);
  FNewControllerList.push_back(controller);
  FNewObjectTranslationList.push_back(record);
  return FNewClassTree->Add(AParentItem, &AObject->ClassType(), name, controller, record);
}

void TCTAggregateListToController::AddUserFeatureItems(TAggregateClassTreeItem* AParentItem,
                                                       TAggregateClassTreeItem* APreviousParentItem) {
  for (int i = 0; i < FAggregateList->AggregateUserFeatureCount(); ++i) {
    TQvxUserFeature* feature = FAggregateList->GetAggregateUserFeature(i);
    if (!feature || !feature->SupportsController() || !aggregate_controller::canDeactivate(feature)) continue;
    TAggregateClassTreeItem* previous = nullptr;
    TAggregateClassTreeItem* item = AddTreeItem(feature, AParentItem, APreviousParentItem, previous);
    AddChildFeatureItems(feature, item, previous);
  }
}

void TCTAggregateListToController::AddChildFeatureItems(TQvxUserFeature* AFeature, TAggregateClassTreeItem* AParentItem,
                                                        TAggregateClassTreeItem* APreviousParentItem) {
  for (int i = 0; i < AFeature->GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* child = AFeature->GetUserFeature(i);
    if (!aggregate_controller::canDeactivate(child)) continue;
    TAggregateClassTreeItem* previous = nullptr;
    TAggregateClassTreeItem* item = AddTreeItem(child, AParentItem, APreviousParentItem, previous);
    AddChildFeatureItems(child, item, previous);
  }
}

void TCTAggregateListToController::DoTranslate() {
  TControllerList* own = Controllers();
  if (!own->ControllerPhaseCheckStateList()) own->CreateInternalControllerPhaseCheckStateList();
  FAggregateListControllerObserver->DetachFromAll();
  if (FLeadingControllerList && FLeadingControllerList->AutoMapping())
    own->SetAutoMapping(FLeadingControllerList->AutoMapping());
  FNewControllerList.clear();
  FNewObjectTranslationList.clear();
  FNewClassTree = std::make_unique<TAggregateClassTree>();
  FAggregateList->RefreshList(false);

  TObjectTranslationList* records = ObjectTranslationList();
  own->BeginUpdate();
  const bool ownedControllers = own->OwnsObjects();
  own->SetOwnsObjects(false);
  records->SetOwnsObjects(false);
  auto restore = [&] {
    own->SetOwnsObjects(ownedControllers);
    records->SetOwnsObjects(true);
  };
  try {
    TAggregateClassTreeItem* previousRoot = nullptr;
    TAggregateClassTreeItem* root = AddTreeItem(FRootModelGroup.get(), nullptr, nullptr, previousRoot);
    TAggregateClassTreeItem* previousList = nullptr;
    TAggregateClassTreeItem* list = AddTreeItem(FAggregateList, root, previousRoot, previousList);
    list->Controller()->AttachObserver(FAggregateListControllerObserver.get());
    AddUserFeatureItems(list, previousList);
    // What the translation did not reuse goes now.
    own->SetOwnsObjects(true);
    records->SetOwnsObjects(true);
    own->Clear();
    records->Clear();
    for (TController* controller : FNewControllerList) {
      own->Add(controller);
      controller->SetControllerList(own);
    }
    for (TObjectTranslation* record : FNewObjectTranslationList) records->Add(record);
    FNewControllerList.clear();
    FNewObjectTranslationList.clear();
    UpdateControllerVisibilities();
  } catch (...) {
    // Controllers and records made or taken out so far go back to the lists
    // that own them, so that nothing is lost.
    restore();
    for (TController* controller : FNewControllerList)
      if (own->IndexOf(controller) < 0) own->Add(controller);
    for (TObjectTranslation* record : FNewObjectTranslationList) {
      bool held = false;
      for (int i = 0; i < records->Count() && !held; ++i) held = records->GetItems(i) == record;
      if (!held) records->Add(record);
    }
    FNewControllerList.clear();
    FNewObjectTranslationList.clear();
    own->EndUpdate();
    throw;
  }
  restore();
  own->EndUpdate();
  FPreviousClassTree = std::move(FNewClassTree);
}

void TCTAggregateListToController::DoTranslationCompleted() {
  inherited::DoTranslationCompleted();
  Controllers()->InitializeForPhase(FAggregateList ? FAggregateList->CurrentPhase() : nullptr);
}

const TQvxObjectListClass* TCTAggregateListToControllerBasic::GetControllerListClass() const {
  return &TControllerListBasic::StaticClassType();
}

const TQvxObjectClass* TCTAggregateListToControllerBasic::GetAggregateControllerClass() const {
  return &TAggregateControllerBasic::StaticClassType();
}

}  // namespace qvx
