/*
 * Builds and repairs the tree of property collections under a material from what
 * TMaterialXInternalBuilder reports as registered. CreatePropertyCollectionRecursively drives the
 * work: it finds or adds a collection, strips an existing one of what is obsolete, does the same
 * for each registered sub-collection and then fills in the parameters. Stripping has to come
 * before filling, since PopulatePropertyCollection keeps an existing persistent property by its
 * name and does not compare declarations.
 */
#include "materials/framework/core/MaterialXFactoryFunctions.h"

#include <optional>
#include <set>
#include <vector>

#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Format.h"

namespace qvx {

namespace materialx_factory_functions {

// Closes the undo snapshot an object opened, also when the work inside raises.
class TSnapshotGuard {
public:
  // The object is held by plain pointer and must outlive the guard. Copying is deleted because a
  // second destructor would end a snapshot that was begun once.
  explicit TSnapshotGuard(TQvxObject* AObject) : FObject(AObject) { FObject->BeginUndoSnapshot(std::string()); }
  ~TSnapshotGuard() { FObject->EndUndoSnapshot(); }
  TSnapshotGuard(const TSnapshotGuard&) = delete;
  TSnapshotGuard& operator=(const TSnapshotGuard&) = delete;

private:
  TQvxObject* FObject;
};

// A negative answer means that nothing was removed, and the structure serial then stays as it is.
// A collection that hangs under no material is changed without a serial to move.
void removePropertyByName(TMXPropertyCollection* ACollection, const std::string& AName) {
  if (ACollection->RemoveIntrinsicPropertyByName(AName) < 0) return;
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(ACollection)) material->BumpStructureSerial();
}

[[noreturn]] void raiseAbstract() { throw EMaterialXFactoryFunctions("Abstract error"); }

}  // namespace materialx_factory_functions

using namespace materialx_factory_functions;

// The names are read from a throwaway feature without parent, which is released when the lambda
// returns; only the strings stay. The static is initialised once, and should creating the feature
// raise, the next call tries again.
const std::set<std::string>& TMaterialXFactoryFunctions::BaseFeaturePropertyNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> result;
    QvxPtr<TQvxObject> plain = TQvxUserFeature::StaticClassType().Create(static_cast<TQvxObservableObject*>(nullptr));
    auto* feature = static_cast<TQvxUserFeature*>(plain.get());
    for (int i = 0; i < feature->GetIntrinsicPropertiesCount(); ++i)
      if (TQvxIntrinsicProperty* property = feature->GetIntrinsicProperty(i)) result.insert(property->Name());
    return result;
  }();
  return names;
}

TMXPropertyCollection* TMaterialXFactoryFunctions::CreateUserMXPropertyCollection(TQvxObservableObject*) const {
  raiseAbstract();
}
TMXPropertyCollection* TMaterialXFactoryFunctions::CreateInternalMXPropertyCollection(TQvxObservableObject*) const {
  raiseAbstract();
}
TMXPropertyCollection* TMaterialXFactoryFunctions::CreateGlobalMXPropertyCollection(TQvxObservableObject*) const {
  raiseAbstract();
}

void TMaterialXFactoryFunctions::ClearHierarchy(TQvxMaterialX* AMaterialX) const {
  if (TQvxUserFeature* first = AMaterialX->GetFirstFeatureOfType(&TMXPropertyCollection::StaticClassType(), true, 0))
    first->FreeWithUndo();
}

void TMaterialXFactoryFunctions::InitializeHierarchy(TQvxMaterialX* AMaterialX) const {
  CreateInternalMXPropertyCollection(AMaterialX);
  CreateGlobalMXPropertyCollection(AMaterialX);
  CreateUserMXPropertyCollection(AMaterialX);
}

// The recursion ends only at classes without registered sub-collections, so the registrations must
// not form a cycle. Each level opens a snapshot on its own parent while its caller's is still
// open, and the guard closes it when a step raises.
TMXPropertyCollection* TMaterialXFactoryFunctions::CreatePropertyCollectionRecursively(
    TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AMXPropertyCollectionClass) {
  TSnapshotGuard snapshot(AParent);
  auto* collection =
      static_cast<TMXPropertyCollection*>(AParent->GetFirstFeatureOfType(AMXPropertyCollectionClass, false, 0));
  if (collection) {
    // A persistent property whose registered declaration has changed goes here and comes back from
    // PopulatePropertyCollection as a new instance, without its old value. One that is unchanged
    // survives both steps with its value.
    RemoveObsoleteIPsFrom(collection);
    RemoveObsoleteUFsFrom(collection);
  } else {
    TQvxUserFeature* feature = nullptr;
    if (!AParent->AddFeatureOfType(AMXPropertyCollectionClass, feature) || !feature)
      throw EMaterialXFactoryFunctions(
          Format("Cannot add a collection of class %s", {AMXPropertyCollectionClass->ClassName()}));
    collection = static_cast<TMXPropertyCollection*>(feature);
  }
  TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(
      AMXPropertyCollectionClass, [collection](const TMXPropertyCollectionClass* ASubClass) {
        CreatePropertyCollectionRecursively(collection, ASubClass);
      });
  PopulatePropertyCollection(collection, ncrOverwriteDerived);
  return collection;
}

void TMaterialXFactoryFunctions::PopulatePropertyCollection(TMXPropertyCollection* AMXPropertyCollection,
                                                            TNameConflictResolution ANameConflictResolution) {
  TMXPropertyCollection* collection = AMXPropertyCollection;
  collection->SetNamePropertyReadOnly();
  // The structure-changing names, for a name the collection holds already: a
  // copy, made on that first need (a new collection holds none), since the
  // builder's plans are made again should anything register meanwhile.
  std::optional<std::set<std::string>> isProtected;
  // Protection applies to the two overwriting modes alone: under ncrRaiseError an existing
  // structure-changing name still raises, and ncrIgnore keeps it anyway.
  const auto isProtectedName = [&](const std::string& AName) {
    if (ANameConflictResolution != ncrOverwriteAll && ANameConflictResolution != ncrOverwriteDerived) return false;
    if (!isProtected)
      isProtected =
          TMaterialXInternalBuilder::GetStructuralChangingProperties(TMaterialXTools::GetRootMaterialXFrom(collection));
    return isProtected->count(AName) > 0;
  };
  // A collection that holds its declared properties alone (one just added)
  // and is given names none of which it declares, each once, holds none of
  // them: they are not looked up, while the list grows by the ones made only.
  const bool declaredOnly = collection->HoldsDeclaredPropertiesOnly();
  // The enumeration must set onlyNewNames before its first report, since that is when it is read.
  // From then on expectedSlots tracks how many slots there should be, and -1 means that names are
  // looked up. With 4 slots at the start and one insertion, 5 are expected; if an initializer has
  // added another property, 6 are found, the shortcut ends for good and lookups resume.
  bool onlyNewNames = false;
  bool first = true;
  int expectedSlots = -1;
  int position = -1;
  TMaterialXInternalBuilder::EnumerateRegisteredParameterDeclarations(
      collection,
      [&](const std::string& AName, TMXParameterConstructorType AType, const TIPInitializationProc& AInitializer,
          TQvxIntrinsicPropertyDeclaration* ADeclaration) {
        ++position;
        if (first) {
          first = false;
          if (onlyNewNames) expectedSlots = collection->PropertySlotCount();
        }
        // A name none of the material's groups declares is skipped.
        if (!ADeclaration) return;
        if (expectedSlots >= 0 && collection->PropertySlotCount() != expectedSlots) expectedSlots = -1;
        if (TQvxIntrinsicProperty* existing =
                expectedSlots >= 0 ? nullptr : collection->GetIntrinsicPropertyByName(AName)) {
          if (isProtectedName(AName)) return;
          switch (ANameConflictResolution) {
            case ncrRaiseError:
              throw EMaterialXFactoryFunctions(
                  Format("Cannot create property named \"%s\" in \"%s\", because it already exists!",
                         {AName, collection->CollectionClassType().GetPropertyCollectionName()}));
            case ncrOverwriteDerived:
              // Returning keeps a persistent property and its value; a derived one is removed, and
              // the code below makes it anew from the declaration just reported.
              if (!existing->IsDerived()) return;
              removePropertyByName(collection, AName);
              break;
            case ncrOverwriteAll: removePropertyByName(collection, AName); break;
            case ncrIgnore: return;
            default:
              throw EMaterialXFactoryFunctions(Format("Unexpected NameConflictResolution enumeration encountered: %d",
                                                      {static_cast<int>(ANameConflictResolution)}));
          }
        }
        // The count is read after any removal above. Position also counts the names that were
        // skipped or kept, so it is the parameter's place among all reports: position 2 in a
        // collection of 5 slots gives place 2, while position 7 gives 5, the end.
        int count = collection->PropertySlotCount();
        const int place = position < count ? position : count;
        // A derived parameter without initializer waits as its declaration
        // until something asks for it as an object.
        if (AType == mxpctDerived && !AInitializer && collection->InsertParameterUnmade(place, ADeclaration)) {
          if (expectedSlots >= 0) ++expectedSlots;
          return;
        }
        // Reached by persistent parameters, by derived ones with an initializer and when
        // InsertParameterUnmade answers false. The plain pointer is taken before the move, which
        // leaves created empty, and the initializer then runs on a property that is already in its
        // collection.
        QvxPtr<TQvxIntrinsicProperty> created = ADeclaration->CreateInstanceOfProperty(collection);
        TQvxIntrinsicProperty* property = created.get();
        collection->InsertIntrinsicProperty(place, std::move(created));
        if (expectedSlots >= 0) ++expectedSlots;
        if (AInitializer) {
          if (AType == mxpctDerived)
            throw EMaterialXFactoryFunctions(
                "Default initialization procedures are not allowed for derived properties");
          AInitializer(property);
        }
      },
      declaredOnly ? &onlyNewNames : nullptr);
  collection->CompactPropertySlots();
}

// Obsolete names are gathered first and removed afterwards, since removal alters the slots that
// the loop indexes. Without registered declarations, every made property outside the base names
// counts as obsolete.
void TMaterialXFactoryFunctions::RemoveObsoleteIPsFrom(TMXPropertyCollection* AMXPropertyCollection) {
  TMXPropertyCollection* collection = AMXPropertyCollection;
  const TMaterialXInternalBuilder::TRegisteredDeclarations registered =
      TMaterialXInternalBuilder::RegisteredDeclarationsByName(collection);
  const std::set<std::string>& baseNames = BaseFeaturePropertyNames();
  std::vector<std::string> obsolete;
  for (int i = 0; i < collection->PropertySlotCount(); ++i) {
    TQvxIntrinsicProperty* property = collection->PropertyIfMade(i);
    if (!property) continue;
    const std::string name = property->Name();
    if (baseNames.count(name)) continue;
    if (registered) {
      auto found = registered->find(name);
      if (found != registered->end() && found->second && found->second->IsIdentical(property->Declaration())) continue;
    }
    obsolete.push_back(name);
  }
  for (const std::string& name : obsolete) removePropertyByName(collection, name);
}

void TMaterialXFactoryFunctions::RemoveObsoleteUFsFrom(TMXPropertyCollection* AMXPropertyCollection) {
  std::set<const TMXPropertyCollectionClass*> allowed;
  TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(
      &AMXPropertyCollection->CollectionClassType(),
      [&allowed](const TMXPropertyCollectionClass* ASubClass) { allowed.insert(ASubClass); });
  std::vector<const TMXPropertyCollectionClass*> marked;
  for (int i = 0; i < AMXPropertyCollection->GetUserFeaturesCount(); ++i) {
    auto* sub = materialx_tools_detail::As<TMXPropertyCollection>(AMXPropertyCollection->GetUserFeature(i));
    // Classes are compared by address, so a sub-collection of a class derived from an allowed one
    // is marked as well. Features that are no property collections are left alone.
    if (sub && !sub->IsFreed() && !allowed.count(&sub->CollectionClassType()))
      marked.push_back(&sub->CollectionClassType());
  }
  // Freeing waits until the walk is done, so the walk does not depend on what FreeWithUndo does to
  // the list of features.
  for (const TMXPropertyCollectionClass* kind : marked)
    if (TQvxUserFeature* first = AMXPropertyCollection->GetFirstFeatureOfType(kind, false, 0)) first->FreeWithUndo();
}

}  // namespace qvx
