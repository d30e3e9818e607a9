// Phase trees for tests and benchmarks: a phase list (owning) with an initial
// phase and further phases, each starting from a given parent, made with the
// manager's undo recording locked, so that the undo history starts empty.
//
//   PhaseTree tree;                     // with an object manager
//   auto* p1 = tree.Add(tree.Initial);  // starts from the initial phase
#pragma once

#include <memory>

#include "model/QvxPhases.h"
#include "objects/QvxObjectManager.h"

namespace qvx::test {

struct PhaseTree {
  // AWithManager false: the phases live without an object manager (no undo).
  explicit PhaseTree(bool AWithManager = true)
      : Manager(AWithManager ? std::make_unique<TQvxObjectManager>(&Ids) : nullptr) {
    locked([&] {
      List = MetaClassAccess::Downcast<TQvxPhaseList>(TQvxPhaseList::StaticClassType().Create(manager(), true));
      Initial = static_cast<TQvxInitialPhase*>(addPhase(&TQvxInitialPhase::StaticClassType(), nullptr));
    });
  }
  PhaseTree(const PhaseTree&) = delete;
  PhaseTree& operator=(const PhaseTree&) = delete;
  ~PhaseTree() { List.reset(); }

  // A new non-initial phase starting from AParent, appended to the list.
  TQvxNonInitialPhase* Add(TQvxBasePhase* AParent) {
    TQvxNonInitialPhase* phase = nullptr;
    locked(
        [&] { phase = static_cast<TQvxNonInitialPhase*>(addPhase(&TQvxNonInitialPhase::StaticClassType(), AParent)); });
    return phase;
  }

  TQvxObjectManager* manager() const { return Manager.get(); }

  TUniqueIDRegister Ids;
  std::unique_ptr<TQvxObjectManager> Manager;
  QvxPtr<TQvxPhaseList> List;
  TQvxInitialPhase* Initial = nullptr;

private:
  template <class F>
  void locked(F&& AAction) {
    if (Manager) Manager->LockRevert();
    try {
      AAction();
    } catch (...) {
      if (Manager) Manager->UnlockRevert();
      throw;
    }
    if (Manager) Manager->UnlockRevert();
  }
  TQvxBasePhase* addPhase(const TQvxBasePhaseClass* AClass, TQvxBasePhase* AParent) {
    QvxPtr<TQvxObject> created = AClass->Create(manager(), AParent);
    auto* phase = static_cast<TQvxBasePhase*>(created.get());
    List->Add(phase);
    static_cast<void>(created.release());
    return phase;
  }
};

}  // namespace qvx::test
