/*
 * Treats a generic object reference as a factor label: reading narrows the stored object to the
 * label class, writing passes the pointer on unchanged.
 */
#include "model/IPBaseFactorLabels.h"

#include "runtime/Exceptions.h"
#include "model/ASIP_BaseFactorLabel.h"
#include "model/BaseFactorLabels.h"

namespace qvx {

TBaseFactorLabel* TIPBaseFactorLabel::FactorLabel() const {
  TQvxObject* value = GetValue();
  if (!value) return nullptr;
  // Only an empty reference gives null; an object of another class raises, so a wrong reference is
  // not mistaken for an empty one.
  auto* label = dynamic_cast<TBaseFactorLabel*>(value);
  if (!label) throw EInvalidCast("Invalid class typecast");
  return label;
}

void TIPBaseFactorLabel::SetFactorLabel(TBaseFactorLabel* AValue) { SetValue(AValue); }

void TIPBaseFactorLabel::ConstructProperty(TQvxObservableObject* AOwner,
                                           TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  inherited::ConstructProperty(AOwner, ADeclaration);
  SetAccessStrategyClass(&TASIP_BaseFactorLabel::StaticClassType());
}

}  // namespace qvx
