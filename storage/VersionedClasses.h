// The process-wide set of classes whose stored objects carry a version, each
// with the version this program writes. The persister of observable objects
// asks it: an object of such a class (or of a class below one) is written with
// its "Version", and one stored by a newer version is refused when read.
//
// The set lives from the storage unit's start to its end (initializeStorage and
// finalizeStorage). Queries and changes may come from any thread.
#pragma once

#include <cstdint>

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

// The version the program writes for the class: that of the class, or with
// AIncludeAncestors of its nearest ancestor in the set; 0 when none is.
std::int32_t VersionOfClass(const ClassInfo* AClass, bool AIncludeAncestors);

// Adds the class to the set with the version (a class in the set already takes the new version).
void RegisterVersionedClass(const ClassInfo* AClass, std::int32_t AVersion = 1);
void UnregisterVersionedClass(const ClassInfo* AClass);
int VersionedClassCount();

// Unit start and end: the set is made empty, and emptied again at the end.
void InitializeVersionedClasses();
void FinalizeVersionedClasses();

}  // namespace qvx
