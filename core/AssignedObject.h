// TAssignedObject<T>: a reference to an object that must always be there. It is
// made from, and can only be given, an assigned object: a null pointer raises
// at once, where it is handed over, instead of later where it is used. The
// object is not owned.
#pragma once

#include "runtime/Exceptions.h"

namespace qvx {

namespace assigned_object_detail {
[[noreturn]] inline void RaiseUnassigned() {
  throw Exception("Fatal error: tried to assign an unassigned object to TAssignedObject");
}
}  // namespace assigned_object_detail

template <class T>
class TAssignedObject {
public:
  // Exception "Fatal error: tried to assign an unassigned object to TAssignedObject" for null.
  TAssignedObject(T* AObject) : FObject(Checked(AObject)) {}  // NOLINT: converts like the reference it stands for
  TAssignedObject& operator=(T* AObject) {
    FObject = Checked(AObject);
    return *this;
  }

  T* Get() const { return FObject; }
  T* operator->() const { return FObject; }
  T& operator*() const { return *FObject; }
  operator T*() const { return FObject; }  // NOLINT

private:
  static T* Checked(T* AObject) {
    if (!AObject) assigned_object_detail::RaiseUnassigned();
    return AObject;
  }

  T* FObject;
};

}  // namespace qvx
