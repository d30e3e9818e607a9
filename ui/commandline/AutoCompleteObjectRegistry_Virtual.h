// Which model objects autocompletion may offer under their global names.
//
// Two process-wide sets decide: classes whose objects are never offered by name
// (no registry of this program adds one) and the object-list classes whose
// lists are offered (a list of any other class never is). A registry is a
// descriptor with two class-level hooks that fill the sets; the program passes
// the viewer's registry to its autocompleter, which calls its RegisterClasses
// once at start-up. Higher targets add their own list classes with
// RegisterListClass from their initialize functions (the material lists).
//
//   TAutoCompleteObjectRegistryVistar::Class().RegisterClasses();
//   TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(phaseList);   // true
//
// Objects tell more about themselves through IAutoCompleteCustomBehaviour
// (objects/QvxUserFeatures.h). Filled during start-up, read-only afterwards;
// user-interface thread only.
#pragma once

#include <string_view>
#include <vector>

namespace qvx {

class TQvxObject;
class TQvxObjectClass;

class TAutoCompleteObjectRegistry_Virtual {
public:
  virtual ~TAutoCompleteObjectRegistry_Virtual() = default;
  virtual std::string_view ClassName() const { return "TAutoCompleteObjectRegistry_Virtual"; }

  virtual void RegisterObjectClasses() const = 0;
  virtual void RegisterListClasses() const = 0;
  // RegisterObjectClasses, then RegisterListClasses, of this registry.
  void RegisterClasses() const;

  // Reads only the two sets, so every registry answers alike: a list is offered
  // when it is of a registered list class (or a descendant); another object
  // unless it declines through IAutoCompleteCustomBehaviour or is of an excluded class.
  static bool IsObjectAutoCompleted(TQvxObject* AObject);
  // Adds the class to the offered list classes (again: no effect).
  static void RegisterListClass(const TQvxObjectClass& AClass);
  // Adds the class to the classes never offered by name.
  static void RegisterExcludedObjectClass(const TQvxObjectClass& AClass);
  static const std::vector<const TQvxObjectClass*>& AutoCompletedListClasses();
  static const std::vector<const TQvxObjectClass*>& ExcludedObjectClasses();
  // Empties both sets (shut-down of the unit).
  static void ClearRegisteredClasses();
};

// A registry as the autocompleter receives it: a pointer standing for the registry class it names.
using TAutoCompleteObjectRegistry_VirtualClass = const TAutoCompleteObjectRegistry_Virtual*;

}  // namespace qvx
