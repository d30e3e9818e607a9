// Registers the accessors of observable objects, observable lists and
// referenceable objects for its lifetime.
//
//   ScopedObservableAccessors observable;
//   RunCommand(soil, "setproperties", Values({Txt("Depth"), Num(2)}));
#pragma once

#include "commands/OAQvxObservable.h"

namespace qvx::test {

class ScopedObservableAccessors {
public:
  ScopedObservableAccessors() { RegisterObservableObjectAccessors(); }
  ~ScopedObservableAccessors() { UnregisterObservableObjectAccessors(); }
  ScopedObservableAccessors(const ScopedObservableAccessors&) = delete;
  ScopedObservableAccessors& operator=(const ScopedObservableAccessors&) = delete;
};

}  // namespace qvx::test
