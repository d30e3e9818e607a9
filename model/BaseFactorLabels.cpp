#include "model/BaseFactorLabels.h"

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "model/IPBaseFactorText.h"
#include "model/ScopedRevertLock.h"

namespace qvx {

namespace base_factor_labels_detail {
[[noreturn]] void RaiseAbstract() { throw EAbstractError("Abstract Error"); }
}  // namespace base_factor_labels_detail

// ---------------------------------------------------------------------------
// TBaseFactorLabel

TQvxIntrinsicPropertyDeclarationList* TBaseFactorLabel::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Identification", &TIPBaseFactorText::StaticClassType(), {}, TranslateText("Identification"));
  return list;
}

std::string TBaseFactorLabel::Identification() const {
  auto* self = const_cast<TBaseFactorLabel*>(this);
  const auto* property = self->Property<TIPBaseFactorText>("Identification");
  return property ? property->GetValue() : std::string();
}

void TBaseFactorLabel::SetIdentification(const std::string& AValue) {
  if (auto* property = Property<TIPBaseFactorText>("Identification")) property->SetValue(AValue);
}

bool TBaseFactorLabel::CanChangeIndentification(const std::string& ANewIdentification) const {
  if (!FIsIndentificationAlreadyUsedFunction) return true;
  return !FIsIndentificationAlreadyUsedFunction(ANewIdentification, const_cast<TBaseFactorLabel*>(this));
}

std::string TBaseFactorLabel::GetCaption() const { return Identification(); }

void TBaseFactorLabel::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetIdentification(Name());
}

// ---------------------------------------------------------------------------
// TBaseFactorLabels

void TBaseFactorLabels::RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

TBaseFactorLabel* TBaseFactorLabels::GetBaseFactorLabel(int AIndex) {
  TQvxObservableObject* item = GetItem(AIndex);
  if (!item) return nullptr;
  auto* label = dynamic_cast<TBaseFactorLabel*>(item);
  if (!label) RaiseInvalidCast();
  return label;
}

bool TBaseFactorLabels::IsIndentificationAlreadyUsed(const std::string& AIndentification,
                                                     TBaseFactorLabel* ASkipLoadFactorLabel) {
  const std::string wanted = SimplifyNameForComparison(AIndentification, true);
  for (int i = 0; i < Count(); ++i) {
    TBaseFactorLabel* label = GetBaseFactorLabel(i);
    if (!label || label == ASkipLoadFactorLabel) continue;
    if (SimplifyNameForComparison(label->Identification(), true) == wanted) return true;
  }
  return false;
}

TBaseFactorLabel* TBaseFactorLabels::AddFactorLabel(const std::string& AIndentification) {
  QvxPtr<TQvxObject> created = LabelClass()->Create(ObjectManager());
  auto* label = static_cast<TBaseFactorLabel*>(created.get());
  label->SetIdentification(AIndentification);
  Add(label);
  static_cast<void>(created.release());
  return label;
}

void TBaseFactorLabels::MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  inherited::MigrateToOtherManager(ANewManager, AAutoRename);
  if (FNullFactorLabel) FNullFactorLabel->MigrateToOtherManager(ANewManager, AAutoRename);
}

const TQvxObservableObjectClass* TBaseFactorLabels::LabelClass() const { base_factor_labels_detail::RaiseAbstract(); }
const TQvxObservableObjectClass* TBaseFactorLabels::NullLabelClass() const {
  base_factor_labels_detail::RaiseAbstract();
}
std::string TBaseFactorLabels::ListName() const { base_factor_labels_detail::RaiseAbstract(); }
std::string TBaseFactorLabels::NullLabelName() const { base_factor_labels_detail::RaiseAbstract(); }

void TBaseFactorLabels::AfterConstruction() {
  inherited::AfterConstruction();
  if (CreatedForRevert()) return;
  TScopedRevertLock lock(ObjectManager());
  SetName(ListName());
  QvxPtr<TQvxObject> created = NullLabelClass()->Create(ObjectManager());
  FNullFactorLabel = MetaClassAccess::Downcast<TBaseFactorLabel>(std::move(created));
  FNullFactorLabel->SetName(NullLabelName());
  FNullFactorLabel->SetIdentification(FNullFactorLabel->Name());
}

void TBaseFactorLabels::ItemAdded(TQvxObject* AObject) {
  inherited::ItemAdded(AObject);
  if (CreatedForRevert()) return;
  if (auto* label = dynamic_cast<TBaseFactorLabel*>(AObject))
    label->SetIsIndentificationAlreadyUsedFunction(
        [this](const std::string& AIndentification, TBaseFactorLabel* ASkip) {
          return IsIndentificationAlreadyUsed(AIndentification, ASkip);
        });
}

void TBaseFactorLabels::ItemDeleted(TQvxObject* AObject) {
  if (!CreatedForRevert())
    if (auto* label = dynamic_cast<TBaseFactorLabel*>(AObject)) label->SetIsIndentificationAlreadyUsedFunction(nullptr);
  inherited::ItemDeleted(AObject);
}

void TBaseFactorLabels::_Destroy() {
  inherited::_Destroy();
  FNullFactorLabel.reset();
}

}  // namespace qvx
