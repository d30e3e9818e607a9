/*
 * Implements design approaches as objects whose state lives in three declared properties: a
 * caption and two factor tables. Accessors look the property up by its declared name on each call,
 * so the strings here must match those in CreateIntrinsicPropertyDeclarations. Factor queries pass
 * from the approach to the table and fall back to neutral answers when the property is absent. The
 * list adds typed access to its items and keeps a separate null approach, and a process-wide
 * atomic flag holds the feature switch.
 */
#include "model/DesignApproaches.h"

#include <atomic>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/IPFactorTable.h"
#include "model/LoadFactorLabels.h"
#include "model/MaterialFactorLabels.h"
#include "model/ScopedRevertLock.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

namespace design_approaches_detail {
// A function-local static is initialised on first use, so the flag can be read during the start-up
// of other translation units; it starts as false.
std::atomic<bool>& Enabled() {
  static std::atomic<bool> enabled{false};
  return enabled;
}
}  // namespace design_approaches_detail

bool DesignApproachesEnabled() { return design_approaches_detail::Enabled().load(); }
void SetDesignApproachesEnabled(bool AValue) { design_approaches_detail::Enabled().store(AValue); }

// ---------------------------------------------------------------------------
// TDesignApproach

TQvxIntrinsicPropertyDeclarationList* TDesignApproach::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Identification", &TIPCaption::StaticClassType(), {}, TranslateText("Identification"));
  list->Add("LoadFactorTable", &TIPFactorTable::StaticClassType(), {}, TranslateText("Load factor table"));
  list->Add("MaterialFactorTable", &TIPFactorTable::StaticClassType(), {}, TranslateText("Material factor label"));
  return list;
}

std::string TDesignApproach::Identification() const {
  // The cast is there only to call Property from a const method; the value is read, not changed.
  const auto* property = const_cast<TDesignApproach*>(this)->Property<TIPCaption>("Identification");
  return property ? property->GetValue() : std::string();
}

void TDesignApproach::SetIdentification(const std::string& AValue) {
  if (auto* property = Property<TIPCaption>("Identification")) property->SetValue(AValue);
}

std::string TDesignApproach::IdentificationAndName() const {
  const std::string identification = Identification();
  // With name "DA1", the identification "DA1" gives "DA1", while "Drained" gives "Drained [DA1]".
  if (identification == Name()) return identification;
  return Format("%s [%s]", {identification, Name()});
}

TIPFactorTable* TDesignApproach::LoadFactorTable() { return Property<TIPFactorTable>("LoadFactorTable"); }
TIPFactorTable* TDesignApproach::MaterialFactorTable() { return Property<TIPFactorTable>("MaterialFactorTable"); }

double TDesignApproach::GetLoadFactor(const TLoadFactorLabel* ALoadFactorLabel) {
  TIPFactorTable* table = LoadFactorTable();
  // The 1.0 covers a missing property only; a -1 from the table for a row not set is passed on, so
  // callers must be ready for it.
  return table ? table->GetLoadFactor(ALoadFactorLabel) : 1.0;
}

bool TDesignApproach::HasLoadFactor(const TLoadFactorLabel* ALoadFactorLabel) {
  TIPFactorTable* table = LoadFactorTable();
  return table && table->HasLoadFactor(ALoadFactorLabel);
}

double TDesignApproach::GetMaterialFactor(const TMaterialFactorLabel* AMaterialFactorLabel) {
  TIPFactorTable* table = MaterialFactorTable();
  // Both tables have the same class, so GetLoadFactor serves material labels too; the choice of
  // table is what makes this a material factor.
  return table ? table->GetLoadFactor(AMaterialFactorLabel) : 1.0;
}

std::string TDesignApproach::GetCaption() const { return Identification(); }

void TDesignApproach::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // Starts with identification equal to name, so IdentificationAndName gives the plain name until
  // one of them changes.
  SetIdentification(Name());
}

std::string TNullDesignApproach::GetDescriptiveCaption() const { return TranslateText("(None)"); }

// ---------------------------------------------------------------------------
// The list

TDesignApproach* TDesignApproaches::GetDesignApproach(int AIndex) {
  TQvxObservableObject* item = GetItem(AIndex);
  if (!item) return nullptr;
  auto* approach = dynamic_cast<TDesignApproach*>(item);
  // Reached only by an existing item of another class; a null item has already been returned as
  // null.
  if (!approach) throw EInvalidCast("Invalid class typecast");
  return approach;
}

void TDesignApproaches::MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  inherited::MigrateToOtherManager(ANewManager, AAutoRename);
  // The null approach is not a list item, so it has to be moved separately; the test covers revert
  // copies, which have none.
  if (FNullDesignApproach) FNullDesignApproach->MigrateToOtherManager(ANewManager, AAutoRename);
}

void TDesignApproaches::AfterConstruction() {
  inherited::AfterConstruction();
  // Leaves before naming and before the null approach is made, so NullDesignApproach() can return
  // null and callers must allow for it.
  if (CreatedForRevert()) return;
  TScopedRevertLock lock(ObjectManager());
  SetName("DesignApproaches");
  // Created while the lock is held and in the list's own manager, so both start out under the same
  // one.
  FNullDesignApproach = TNullDesignApproach::Create(ObjectManager());
  FNullDesignApproach->SetName("NoDesignApproach");
}

void TDesignApproaches::_Destroy() {
  inherited::_Destroy();
  FNullDesignApproach.reset();
}

}  // namespace qvx
