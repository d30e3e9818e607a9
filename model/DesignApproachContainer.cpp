/*
 * Builds, connects and tears down the two label lists and the approach list. ConstructCreate makes
 * the lists and passes changes of the approach list on to the container's own observers.
 * AfterConstruction then fills in default labels and attaches one observer to each label list.
 * From there a label change runs through its handler into the matching factor table of the
 * approaches. _Destroy undoes this, taking the label observers off before the lists go.
 */
#include "model/DesignApproachContainer.h"

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "model/DesignApproaches.h"
#include "model/IPDesignApproach.h"
#include "model/IPFactorTable.h"
#include "model/IPLoadFactorLabels.h"
#include "model/IPMaterialFactorLabels.h"
#include "model/LoadFactorLabels.h"
#include "model/MaterialFactorLabels.h"
#include "model/ScopedRevertLock.h"

namespace qvx {

TQvxIntrinsicPropertyDeclarationList* TDesignApproachContainer::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  list->Add("LoadFactorLabels", &TIPLoadFactorLabels::StaticClassType(), &TLoadFactorLabels::StaticClassType(),
            advanced, TranslateText("Load factor labels"));
  list->Add("MaterialFactorLabels", &TIPMaterialFactorLabels::StaticClassType(),
            &TMaterialFactorLabels::StaticClassType(), advanced, TranslateText("Material factor labels"));
  list->Add("DesignApproaches", &TIPDesignApproaches::StaticClassType(), &TDesignApproaches::StaticClassType(),
            advanced, TranslateText("Design approaches"));
  return list;
}

void TDesignApproachContainer::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // Forwards a notification as the container's own change, so whoever observes the container need
  // not attach to the approach list.
  FObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject*) { NotifyObserversOfChange(); }));
  FLoadFactorLabels =
      MetaClassAccess::Downcast<TLoadFactorLabels>(TLoadFactorLabels::StaticClassType().Create(AObjectManager, true));
  FMaterialFactorLabels = MetaClassAccess::Downcast<TMaterialFactorLabels>(
      TMaterialFactorLabels::StaticClassType().Create(AObjectManager, true));
  FDesignApproaches =
      MetaClassAccess::Downcast<TDesignApproaches>(TDesignApproaches::StaticClassType().Create(AObjectManager, true));
  // Attached for revert copies too, since this method does not test CreatedForRevert; the label
  // observers below are attached only for ordinary instances.
  FDesignApproaches->AttachObserver(FObserver.get());
}

void TDesignApproachContainer::AfterConstruction() {
  inherited::AfterConstruction();
  // Held until the method returns, so it covers both the default labels and the SetName call at
  // the end, which also runs for a revert copy.
  TScopedRevertLock lock(ObjectManager());
  if (!CreatedForRevert()) {
    for (const char* text :
         {"Permanent unfavourable", "Permanent favourable", "Variable unfavourable", "Variable favourable"})
      FLoadFactorLabels->AddFactorLabel(TranslateText(text));
    // The legacy set has separate labels for friction angle and cohesion, four in all; the other
    // set joins them in one label, giving three.
    if (UseLegacyMaterials()) {
      for (const char* text :
           {"Weight (gamma)", "Effective friction angle (phi')", "Effective cohesion (c')", "Undrained strength (s_u)"})
        FMaterialFactorLabels->AddFactorLabel(TranslateText(text));
    } else {
      for (const char* text : {"Weight", "Effective strength (c' and phi')", "Undrained strength (s_u)"})
        FMaterialFactorLabels->AddFactorLabel(TranslateText(text));
    }
    // Attached only after the defaults are in, so adding those labels does not call the handler
    // once per label.
    FLoadFactorLabelsObserver =
        std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { loadFactorLabelsChanged(Sender); }));
    FLoadFactorLabels->AttachObserver(FLoadFactorLabelsObserver.get());
    FMaterialFactorLabelsObserver =
        std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { materialFactorLabelsChanged(Sender); }));
    FMaterialFactorLabels->AttachObserver(FMaterialFactorLabelsObserver.get());
  }
  SetName("DesignApproachContainer");
}

// The sender is not looked at: whatever changed, each approach's load table is updated against the
// complete label list.
void TDesignApproachContainer::loadFactorLabelsChanged(TObject*) {
  if (RevertOperationInProgress()) return;
  for (TDesignApproach* approach : FDesignApproaches->GetEnumerator())
    if (approach) approach->LoadFactorTable()->Update(FLoadFactorLabels.get());
}

// The counterpart for material labels; it touches only the material tables, so a change in one
// label list leaves the other kind of table alone.
void TDesignApproachContainer::materialFactorLabelsChanged(TObject*) {
  if (RevertOperationInProgress()) return;
  for (TDesignApproach* approach : FDesignApproaches->GetEnumerator())
    if (approach) approach->MaterialFactorTable()->Update(FMaterialFactorLabels.get());
}

// The members keep pointing at the same list objects, and no observer is attached or detached
// here.
void TDesignApproachContainer::MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  inherited::MigrateToOtherManager(ANewManager, AAutoRename);
  FLoadFactorLabels->MigrateWithContentsToOtherManager(ANewManager, AAutoRename);
  FMaterialFactorLabels->MigrateWithContentsToOtherManager(ANewManager, AAutoRename);
  FDesignApproaches->MigrateWithContentsToOtherManager(ANewManager, AAutoRename);
}

void TDesignApproachContainer::_Destroy() {
  FObserver.reset();
  // Null for a container created for revert, which skipped the attachment in AfterConstruction.
  // Otherwise the list was given a plain pointer to this observer, so it is detached before the
  // observer is freed.
  if (FLoadFactorLabelsObserver) {
    if (FLoadFactorLabels) FLoadFactorLabels->DetachObserver(FLoadFactorLabelsObserver.get());
    FLoadFactorLabelsObserver.reset();
  }
  if (FMaterialFactorLabelsObserver) {
    if (FMaterialFactorLabels) FMaterialFactorLabels->DetachObserver(FMaterialFactorLabelsObserver.get());
    FMaterialFactorLabelsObserver.reset();
  }
  // The reverse of the creation order: approaches go before the labels by which their factor
  // tables are looked up.
  FDesignApproaches.reset();
  FMaterialFactorLabels.reset();
  FLoadFactorLabels.reset();
  inherited::_Destroy();
}

}  // namespace qvx
