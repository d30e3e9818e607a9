/*
 * Matches material classes to tree controllers and lets a chosen controller fill a tree from its
 * own definition. A lookup walks the registry in registration order, drops controllers that are
 * not instances of the mandatory ancestor, and ranks the rest by GetSupportLevel, where 0 is an
 * exact match and a negative level means no fit. The lookups by object pass the object's class on
 * to the lookups by class. The pointers returned stay owned by the registry.
 */
#include "materials/views/classic/MaterialTreeControllers.h"

#include <algorithm>

#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

TMaterialTreeController::TMaterialTreeController(const std::string& ARootCaption)
    : FRoot(std::make_unique<TTreeDefinitionGroup>(ARootCaption, 0, false)) {}

TMaterialTreeController::~TMaterialTreeController() = default;

// A controller whose SupportedMaterialClass is null, as in the base class, gets -1 for every class
// and so is never picked by fitness.
int TMaterialTreeController::GetSupportLevel(const ClassInfo* AClass) const {
  const ClassInfo* supported = SupportedMaterialClass();
  return AClass && supported ? AClass->InheritanceDistance(*supported) : -1;
}

std::string TMaterialTreeController::GetRootCaption() const { return FRoot->Caption(); }

std::string TMaterialTreeController::ParameterName(TMatPropKind AMatPropKind) {
  return std::string(ParameterInfoArray[AMatPropKind].Description);
}

// The order matters: old nodes go before the root changes, and the advanced nodes can be collapsed
// only once all nodes exist. The tree receives a bare pointer to FRoot, which the controller keeps
// owning. Without a view only the collapsing is skipped.
void TMaterialTreeController::SetMaterialTree(TMaterialTree* Value) {
  if (!Value) return;
  IModelTreeView* view = Value->View();
  Value->ClearNodes();
  Value->SetRoot(FRoot.get());
  Value->CreateAllNodes();
  if (view) Value->CollapseAdvancedNodes(view->RootNode());
  Value->MaterialTreeRenderer()->SynchronizeGUI();
}

const ClassInfo* TNonSoilTreeController::SupportedMaterialClass() const { return &TMatNonSoil::StaticClassType(); }

// Distances for soils are counted from the model strategy's class, so a lookup has to pass the
// strategy or its class, not TMatSoil.
const ClassInfo* TSoilTreeController::SupportedMaterialClass() const { return &TMatSoilStrategy::StaticClassType(); }

// ---------------------------------------------------------------------------
// The registry

namespace {
bool IsInstanceOf(const TMaterialTreeController* AController, const ClassInfo* AAncestor) {
  return !AAncestor || AController->ClassType().InheritsFrom(*AAncestor);
}
}  // namespace

TMaterialTreeController* TMaterialTreeControllers::RegisterMaterialTreeController(
    std::unique_ptr<TMaterialTreeController> AMaterialTreeController) {
  return static_cast<TMaterialTreeController*>(Register(std::move(AMaterialTreeController)));
}

// With levels 2, 1, 1 in registration order the second controller wins: 1 beats 2, and the strict
// comparison keeps the third from replacing it. A level of 0 ends the search, since nothing can
// fit better.
TMaterialTreeController* TMaterialTreeControllers::GetAssociatedObjectByClass(
    const ClassInfo* AAssociatedObjectClass, const ClassInfo* AMandatoryAncestorClass) {
  TMaterialTreeController* candidate = nullptr;
  int best = -1;
  for (int i = 0; i < Count(); ++i) {
    auto* controller = static_cast<TMaterialTreeController*>(Items(i));
    if (!IsInstanceOf(controller, AMandatoryAncestorClass)) continue;
    const int fitness = controller->GetSupportLevel(AAssociatedObjectClass);
    if (fitness < 0) continue;
    if (fitness == 0) return controller;
    if (!candidate || fitness < best) {
      candidate = controller;
      best = fitness;
    }
  }
  return candidate;
}

TMaterialTreeController* TMaterialTreeControllers::GetAssociatedObjectFor(TQvxObject* ATargetObject,
                                                                          const ClassInfo* AMandatoryAncestorClass) {
  return ATargetObject ? GetAssociatedObjectByClass(&ATargetObject->ClassType(), AMandatoryAncestorClass) : nullptr;
}

std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectListByClass(
    const ClassInfo* AAssociatedObjectClass, const ClassInfo* AMandatoryAncestorClass) {
  std::vector<TMaterialTreeController*> list;
  for (int i = 0; i < Count(); ++i) {
    auto* controller = static_cast<TMaterialTreeController*>(Items(i));
    if (!IsInstanceOf(controller, AMandatoryAncestorClass) || controller->GetSupportLevel(AAssociatedObjectClass) < 0)
      continue;
    const ClassInfo& own = controller->ClassType();
    // Compares the controllers' own classes, not the material classes they support. If the list is
    // A, B and C derives from A, the result is B, C: the newcomer goes to the end, not into A's
    // place. Only entries already listed are tested, so an A registered after C is added beside
    // it.
    auto general = std::find_if(list.begin(), list.end(), [&](TMaterialTreeController* AListed) {
      return &AListed->ClassType() != &own && own.InheritsFrom(AListed->ClassType());
    });
    if (general != list.end()) list.erase(general);
    list.push_back(controller);
  }
  return list;
}

std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectListFor(
    TQvxObject* ATargetObject, const ClassInfo* AMandatoryAncestorClass) {
  if (!ATargetObject) return {};
  return GetAssociatedObjectListByClass(&ATargetObject->ClassType(), AMandatoryAncestorClass);
}

// Support levels play no part here, so controllers that serve no material class are listed too. A
// null ancestor lists the whole registry.
std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectList(
    const ClassInfo* AAncestorClass) {
  std::vector<TMaterialTreeController*> list;
  for (int i = 0; i < Count(); ++i) {
    auto* controller = static_cast<TMaterialTreeController*>(Items(i));
    if (IsInstanceOf(controller, AAncestorClass)) list.push_back(controller);
  }
  return list;
}

}  // namespace qvx
