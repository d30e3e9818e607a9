// The selection of a controller list as a small controller tree of its own.
//
// TCTAggregateListToController owns an aggregate list (AggregateList.h) of
// the selection and translates it into controllers: one for a root model
// group, one for the aggregate list, and one for each aggregated feature that
// can be switched on and off per phase, depth first. These aggregate
// controllers hold no visibility of their own: setting one sets the
// controllers of the real objects behind it in the leading controller list,
// and each shows the combined visibility of those controllers. A translation
// reuses the controllers of the previous one wherever tree position, class and
// name agree, so that views bound to them stay valid.
//
//   TCTAggregateListToControllerBasic translator;
//   translator.SetLeadingControllerList(list);
//   translator.AggregateList()->Add(list->GetItems(0));
//   translator.ForceRebuildAggregateList(); translator.SetTranslationValid(false); translator.Translate();
//   translator.Controllers()->GetItems(1)->GetVisibilityState(false);   // the selection's visibility
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/Controllers.h"

namespace qvx {

class TAggregateList;
class TCTAggregateListToController;
class TModelGroup;

class TAggregateController : public TController {
  QVX_METACLASS(TAggregateController, TController)

public:
  TCTAggregateListToController* CTAggregateListToController() const { return FCTAggregateListToController; }
  void SetCTAggregateListToController(TCTAggregateListToController* AValue) { FCTAggregateListToController = AValue; }
  void SetModelObject(TQvxObservableObject* AValue) override;
  // An aggregate controller never reports its own state changes to a list.
  void NotifyStateChange(int AKind) override {}
  // "ALC_for_" and the model object's name, kept as it is (an aggregate's name
  // lists its members and is no object name).
  std::string GetName() const override { return FControllerName.empty() ? inherited::GetName() : FControllerName; }
  void SetControllerName(const std::string& AValue) { FControllerName = AValue; }
  // Sets the visibility of the leading controllers behind the model object.
  void SetAndPropagateVisibility(TVisibilityState AVisibilityState, bool APropagateUp, const TGUID& AActor) override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  void modelObjectChanged(TObject* Sender);
  std::unique_ptr<TObserver> FModelObjectObserver;
  TCTAggregateListToController* FCTAggregateListToController = nullptr;
  std::string FControllerName;
};

class TAggregateControllerBasic : public TAggregateController {
  QVX_METACLASS(TAggregateControllerBasic, TAggregateController)

public:
  const TControllerVisibilityDeterminationClass* GetVisibilityDeterminationClass() const override;
  const TQvxObjectListClass* GetControllerListClass() const override;
};

// One position of a translation: parent position, class and name of the object.
class TAggregateClassTreeItem {
public:
  TAggregateClassTreeItem(TAggregateClassTreeItem* AParent, const ClassInfo* AItemClass, std::string AName,
                          TController* AController, TObjectTranslation* AObjectTranslation)
      : FParent(AParent),
        FName(std::move(AName)),
        FItemClass(AItemClass),
        FController(AController),
        FObjectTranslation(AObjectTranslation) {}
  TAggregateClassTreeItem* Parent() const { return FParent; }
  const std::string& Name() const { return FName; }
  const ClassInfo* ItemClass() const { return FItemClass; }
  TController* Controller() const { return FController; }
  TObjectTranslation* ObjectTranslation() const { return FObjectTranslation; }

private:
  TAggregateClassTreeItem* FParent;
  std::string FName;
  const ClassInfo* FItemClass;
  TController* FController;
  TObjectTranslation* FObjectTranslation;
};

class TAggregateClassTree {
public:
  TAggregateClassTreeItem* Add(TAggregateClassTreeItem* AParent, const ClassInfo* AItemClass, const std::string& AName,
                               TController* AController, TObjectTranslation* AObjectTranslation);
  // The first item with exactly that parent, class and name; null when none.
  TAggregateClassTreeItem* Find(TAggregateClassTreeItem* AParent, const ClassInfo* AItemClass,
                                const std::string& AName) const;
  int Count() const { return static_cast<int>(FItems.size()); }

private:
  std::vector<std::unique_ptr<TAggregateClassTreeItem>> FItems;
};

class TCTAggregateListToController : public TCTFixedDataToController {
  QVX_TRANSLATOR_CLASS(TCTAggregateListToController, TCTFixedDataToController)

public:
  TCTAggregateListToController();
  ~TCTAggregateListToController() override;

  TAggregateList* AggregateList() const { return FAggregateList; }
  TControllerList* LeadingControllerList() const { return FLeadingControllerList; }
  // Also hands the leading list's auto mapping to the own controller list.
  void SetLeadingControllerList(TControllerList* AValue);
  // Frees and rebuilds the aggregate's shared lists.
  void ForceRebuildAggregateList();
  // The leading controllers behind an object of the translation: for the
  // aggregate list, the controller of each member; for an aggregated feature
  // that can be switched, the controller of each member's feature behind it.
  std::vector<TController*> CreateLeadingControllerList(TQvxObservableObject* AModelObject);
  // Each aggregate controller (from the second on) shows the combined state of
  // its leading controllers (fully visible for none); the first (the root
  // group) takes the second's.
  void UpdateControllerVisibilities();

  bool GetAllowsPhase() const override { return true; }
  TQvxObservableObject* GetRootObject() override;
  // The class of the controllers to make; abstract here.
  virtual const TQvxObjectClass* GetAggregateControllerClass() const;

protected:
  void DoTranslate() override;
  void DoTranslationCompleted() override;

private:
  TAggregateClassTreeItem* AddTreeItem(TQvxObservableObject* AObject, TAggregateClassTreeItem* AParentItem,
                                       TAggregateClassTreeItem* APreviousParentItem,
                                       TAggregateClassTreeItem*& APreviousItem);
  void AddUserFeatureItems(TAggregateClassTreeItem* AParentItem, TAggregateClassTreeItem* APreviousParentItem);
  void AddChildFeatureItems(TQvxUserFeature* AFeature, TAggregateClassTreeItem* AParentItem,
                            TAggregateClassTreeItem* APreviousParentItem);
  void aggregateControllerChanged(TObject* Sender);

  TAggregateList* FAggregateList = nullptr;
  QvxPtr<TModelGroup> FRootModelGroup;
  QvxPtr<TQvxObservableObjectList> FTreeItems;
  std::unique_ptr<TObserver> FAggregateListControllerObserver;
  TControllerList* FLeadingControllerList = nullptr;
  std::vector<TController*> FNewControllerList;
  std::vector<TObjectTranslation*> FNewObjectTranslationList;
  std::unique_ptr<TAggregateClassTree> FPreviousClassTree;
  std::unique_ptr<TAggregateClassTree> FNewClassTree;
};

class TCTAggregateListToControllerBasic : public TCTAggregateListToController {
  QVX_TRANSLATOR_CLASS(TCTAggregateListToControllerBasic, TCTAggregateListToController)

public:
  const TQvxObjectListClass* GetControllerListClass() const override;
  const TQvxObjectClass* GetAggregateControllerClass() const override;
};

}  // namespace qvx
