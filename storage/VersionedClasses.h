// The process-wide set of classes whose stored objects carry a version. Before
// the persister of observable objects reads an object it may ask whether the
// object's class, or one of its ancestors, is in the set. Nothing registers a
// class yet, so the set stays empty; it exists so that classes can be added.
//
// The set lives from the storage unit's start to its end (initializeStorage and
// finalizeStorage). Queries and changes may come from any thread.
#pragma once

#include "runtime/ClassInfo.h"

namespace qvx {

// True when AClass is in the set; otherwise, with AIncludeAncestors, the answer
// for its parent class, up to the root. False for no class.
bool IsVersionedClass(const ClassInfo* AClass, bool AIncludeAncestors);
// The same for the object's class (null: false). The persister asks with
// AIncludeAncestors true.
template <class T>
bool IsVersionedObject(const T* AObject, bool AIncludeAncestors) {
  return AObject && IsVersionedClass(&static_cast<const ClassInfo&>(AObject->ClassType()), AIncludeAncestors);
}

// Adds the class to the set (a class in the set already stays once).
void RegisterVersionedClass(const ClassInfo* AClass);
void UnregisterVersionedClass(const ClassInfo* AClass);
int VersionedClassCount();

// Unit start and end: the set is made empty, and emptied again at the end.
void InitializeVersionedClasses();
void FinalizeVersionedClasses();

}  // namespace qvx
