// Makes sure the accessors of observable objects, observable lists and
// referenceable objects are registered for its lifetime. initializeCommands
// registers them; a program that has not run it gets them registered here, and
// unregistered again at the end of the scope.
//
//   ScopedObservableAccessors observable;
//   RunCommand(soil, "setproperties", Values({Txt("Depth"), Num(2)}));
#pragma once

#include "commands/OAQvxObservable.h"
#include "objects/ObjectAccessors.h"

namespace qvx::test {

class ScopedObservableAccessors {
public:
  ScopedObservableAccessors()
      : FRegisteredHere(!TObjectAccessors::GetAssociationByClass(&TOAQvxObservableObject::StaticClassType())) {
    if (FRegisteredHere) RegisterObservableObjectAccessors();
  }
  ~ScopedObservableAccessors() {
    if (FRegisteredHere) UnregisterObservableObjectAccessors();
  }
  ScopedObservableAccessors(const ScopedObservableAccessors&) = delete;
  ScopedObservableAccessors& operator=(const ScopedObservableAccessors&) = delete;

private:
  bool FRegisteredHere;
};

}  // namespace qvx::test
