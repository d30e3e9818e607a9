/*
 * Decides whether an object is offered for completion, using two sets of classes shared by the
 * whole process. Lists are offered only when their class or an ancestor is registered; other
 * objects are offered unless they decline or their class is excluded. RegisterClasses fills the
 * sets through virtual methods, so a derived registry chooses what is added.
 */
#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"

#include <algorithm>

#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

namespace auto_complete_object_registry_virtual {

// Built on first use, so classes can be registered even while other static objects are being
// initialized.
std::vector<const TQvxObjectClass*>& ListClasses() {
  static std::vector<const TQvxObjectClass*> classes;
  return classes;
}

std::vector<const TQvxObjectClass*>& ExcludedClasses() {
  static std::vector<const TQvxObjectClass*> classes;
  return classes;
}

bool IsInstanceOfAny(const TQvxObject& AObject, const std::vector<const TQvxObjectClass*>& AClasses) {
  return std::any_of(AClasses.begin(), AClasses.end(),
                     [&](const TQvxObjectClass* c) { return AObject.ClassType().InheritsFrom(c); });
}

// Compares and stores addresses, so the class object must live as long as the set.
void AddOnce(std::vector<const TQvxObjectClass*>& ASet, const TQvxObjectClass& AClass) {
  if (std::find(ASet.begin(), ASet.end(), &AClass) == ASet.end()) ASet.push_back(&AClass);
}

}  // namespace auto_complete_object_registry_virtual

void TAutoCompleteObjectRegistry_Virtual::RegisterClasses() const {
  RegisterObjectClasses();
  RegisterListClasses();
}

bool TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(TQvxObject* AObject) {
  using namespace auto_complete_object_registry_virtual;
  if (!AObject) return false;
  // Settles lists completely: neither their custom behaviour nor the excluded classes are asked.
  if (dynamic_cast<TQvxObjectList*>(AObject)) return IsInstanceOfAny(*AObject, ListClasses());
  if (auto* behaviour = dynamic_cast<IAutoCompleteCustomBehaviour*>(AObject))
    if (!behaviour->ShowGlobalNameInAutoComplete()) return false;
  return !IsInstanceOfAny(*AObject, ExcludedClasses());
}

void TAutoCompleteObjectRegistry_Virtual::RegisterListClass(const TQvxObjectClass& AClass) {
  auto_complete_object_registry_virtual::AddOnce(auto_complete_object_registry_virtual::ListClasses(), AClass);
}

void TAutoCompleteObjectRegistry_Virtual::RegisterExcludedObjectClass(const TQvxObjectClass& AClass) {
  auto_complete_object_registry_virtual::AddOnce(auto_complete_object_registry_virtual::ExcludedClasses(), AClass);
}

const std::vector<const TQvxObjectClass*>& TAutoCompleteObjectRegistry_Virtual::AutoCompletedListClasses() {
  return auto_complete_object_registry_virtual::ListClasses();
}

const std::vector<const TQvxObjectClass*>& TAutoCompleteObjectRegistry_Virtual::ExcludedObjectClasses() {
  return auto_complete_object_registry_virtual::ExcludedClasses();
}

// Empties the sets for every registry. A later RegisterClasses restores only what its own
// overrides add.
void TAutoCompleteObjectRegistry_Virtual::ClearRegisteredClasses() {
  auto_complete_object_registry_virtual::ListClasses().clear();
  auto_complete_object_registry_virtual::ExcludedClasses().clear();
}

}  // namespace qvx
