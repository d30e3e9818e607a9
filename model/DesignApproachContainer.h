// The model's one container of design approaches: the load and material factor
// label lists and the approach list. It keeps every approach's factor tables in
// step with the label lists (not while undo or redo restores them), and
// notifies its observers when an approach is added, removed or changed.
#pragma once

#include <memory>

#include "core/Observers.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

class TDesignApproaches;
class TLoadFactorLabels;
class TMaterialFactorLabels;

class TDesignApproachContainer : public TQvxObservableObject {
  QVX_METACLASS(TDesignApproachContainer, TQvxObservableObject)

public:
  // The inherited declarations, then the derived "LoadFactorLabels",
  // "MaterialFactorLabels" and "DesignApproaches" (advanced).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  TLoadFactorLabels* LoadFactorLabels() const { return FLoadFactorLabels.get(); }
  TMaterialFactorLabels* MaterialFactorLabels() const { return FMaterialFactorLabels.get(); }
  TDesignApproaches* DesignApproaches() const { return FDesignApproaches.get(); }
  TObserver* Observer() const { return FObserver.get(); }
  TObserver* LoadFactorLabelsObserver() const { return FLoadFactorLabelsObserver.get(); }
  TObserver* MaterialFactorLabelsObserver() const { return FMaterialFactorLabelsObserver.get(); }

  // The container, then each list with all its items.
  void MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) override;

protected:
  // Makes the three lists (owning, in the container's manager) and the observer
  // of the approach list.
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // Unless made for undo: the default labels (not recorded for undo), then the
  // label observers; the container is named "DesignApproachContainer".
  void AfterConstruction() override;
  void _Destroy() override;

private:
  void loadFactorLabelsChanged(TObject* Sender);
  void materialFactorLabelsChanged(TObject* Sender);

  std::unique_ptr<TObserver> FObserver;
  QvxPtr<TLoadFactorLabels> FLoadFactorLabels;
  std::unique_ptr<TObserver> FLoadFactorLabelsObserver;
  QvxPtr<TMaterialFactorLabels> FMaterialFactorLabels;
  std::unique_ptr<TObserver> FMaterialFactorLabelsObserver;
  QvxPtr<TDesignApproaches> FDesignApproaches;
};

}  // namespace qvx
