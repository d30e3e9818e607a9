// The factory functions of a material class: the class that builds and repairs
// the tree of property collections under the materials of that class so that it
// matches what the registries say the material's root group needs (which
// collections exist, which properties each holds, in which order, with which
// declaration and default). The same routine builds a fresh material, rebuilds
// one whose root group changed and repairs one read from storage. Never
// instantiated; a material class registers its factory-functions class, whose
// subclasses only name the three top-level collection classes.
#pragma once

#include <set>
#include <string>

#include "materials/framework/core/MaterialXClassReferences.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TMXPropertyCollection;
class TMXPropertyCollectionClass;
class TQvxMaterialX;
class TQvxObservableObject;

QVX_DECLARE_EXCEPTION(EMaterialXFactoryFunctions, Exception);

class TMaterialXFactoryFunctions : public ClassInfo {
public:
  static const TMaterialXFactoryFunctions& StaticClassType();

  // What to do when a parameter to be created exists already in the collection.
  enum class TNameConflictResolution : int {
    ncrRaiseError,
    // Replace the existing property.
    ncrOverwriteAll,
    // Replace it only when it is derived; a persistent one keeps its value.
    ncrOverwriteDerived,
    // Keep the existing property.
    ncrIgnore,
  };
  using enum TNameConflictResolution;

  // ---- the three top-level collections (each subclass names its classes);
  // here EMaterialXFactoryFunctions "Abstract error" (no family).
  virtual TMXPropertyCollection* CreateUserMXPropertyCollection(TQvxObservableObject* AParent) const;
  virtual TMXPropertyCollection* CreateInternalMXPropertyCollection(TQvxObservableObject* AParent) const;
  virtual TMXPropertyCollection* CreateGlobalMXPropertyCollection(TQvxObservableObject* AParent) const;

  // Frees, with undo, the material's first property collection, if any.
  void ClearHierarchy(TQvxMaterialX* AMaterialX) const;
  // Builds the three top-level trees: Internal, Global, User.
  void InitializeHierarchy(TQvxMaterialX* AMaterialX) const;

  // The collection of exactly that class under AParent, created or repaired
  // (obsolete properties and sub-collections removed), with every registered
  // sub-collection (complete before the collection's own parameters) and
  // every reported parameter; one undo step.
  static TMXPropertyCollection* CreatePropertyCollectionRecursively(
      TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AMXPropertyCollectionClass);
  // Creates the collection's missing parameters at the positions of the
  // organizers' reports. The structure-changing properties of the material
  // that exist stay when overwriting. EMaterialXFactoryFunctions "Cannot create
  // property named \"%s\" in \"%s\", because it already exists!" under
  // ncrRaiseError, "Unexpected NameConflictResolution enumeration encountered:
  // %d" for a value outside the enumeration, "Default initialization procedures
  // are not allowed for derived properties" for a derived report that carries
  // an initialiser (the property stays inserted).
  static void PopulatePropertyCollection(TMXPropertyCollection* AMXPropertyCollection,
                                         TNameConflictResolution ANameConflictResolution);
  // Removes every property that is neither a property every user feature has
  // nor a reported parameter of identical registered declaration.
  static void RemoveObsoleteIPsFrom(TMXPropertyCollection* AMXPropertyCollection);
  // Frees, with undo, the sub-collections whose class is not registered under
  // the collection's class (the first of each such class).
  static void RemoveObsoleteUFsFrom(TMXPropertyCollection* AMXPropertyCollection);

  // The names of the properties every user feature has (read once from a plain
  // feature): they belong to the collection object, not to the parameters.
  static const std::set<std::string>& BaseFeaturePropertyNames();

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXFactoryFunctionsClass = const TMaterialXFactoryFunctions*;

}  // namespace qvx
