// Model objects with a structure for the tests of controller relations: a
// group object whose accessor lists its members as subgroups (and its extras as
// extra subgroups) and combines their phase states by a mode the test chooses.
//
//   ScopedExplorerAccessors accessors;
//   QvxPtr<TExplorerGroupObject> group = TExplorerGroupObject::Create(manager);
//   group->Members = {m.Soil[0], m.Soil[1]};
#pragma once

#include <string>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "objects/ObjectAccessors.h"
#include "tests/support/ObservableAccessorsScope.h"
#include "ui/explorer/Controllers.h"

namespace qvx::test {

class TExplorerGroupObject : public TQvxObservableObject {
  QVX_METACLASS(TExplorerGroupObject, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ExplorerGroupObject"; }
  std::vector<TObject*> Members;
  std::vector<TObject*> Extras;
};

// How the group accessor combines its members' check states.
inline TStateInfluencingChildrenMode& ExplorerGroupMode() {
  static TStateInfluencingChildrenMode mode = sicmMix;
  return mode;
}

class TOAExplorerGroupObject : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAExplorerGroupObject, TOAQvxObservableObject)

public:
  explicit TOAExplorerGroupObject(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TExplorerGroupObject::StaticClassType(); }
  TStateInfluencingChildrenMode StateInfluencingChildrenMode() const override { return ExplorerGroupMode(); }

protected:
  int DoGetSubgroupCount(TObject* AObject) const override {
    return static_cast<int>(static_cast<TExplorerGroupObject*>(AObject)->Members.size());
  }
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override {
    return static_cast<TExplorerGroupObject*>(AObject)->Members.at(static_cast<std::size_t>(AIndex));
  }
  int DoGetExtraSubgroupCount(TObject* AObject) const override {
    return static_cast<int>(static_cast<TExplorerGroupObject*>(AObject)->Extras.size());
  }
  TObject* DoGetExtraSubgroup(TObject* AObject, int AIndex) const override {
    return static_cast<TExplorerGroupObject*>(AObject)->Extras.at(static_cast<std::size_t>(AIndex));
  }
};

// The accessors of observable objects and lists and of the group objects, and
// the group mode back at sicmMix afterwards.
class ScopedExplorerAccessors {
public:
  ScopedExplorerAccessors()
      : FGroup(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAExplorerGroupObject>())) {}
  ~ScopedExplorerAccessors() {
    TObjectAccessors::UnregisterAccessor(FGroup);
    ExplorerGroupMode() = sicmMix;
  }
  ScopedExplorerAccessors(const ScopedExplorerAccessors&) = delete;
  ScopedExplorerAccessors& operator=(const ScopedExplorerAccessors&) = delete;

private:
  ScopedObservableAccessors FObservable;
  TBaseObjectAccessor* FGroup;
};

}  // namespace qvx::test
