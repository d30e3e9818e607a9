#include "model/AccessStrategyIP_Base.h"

#include "runtime/Exceptions.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace access_strategy_ip_base_detail {
[[noreturn]] void RaiseAbstract() { throw EAbstractError("Abstract Error"); }
}  // namespace access_strategy_ip_base_detail

TQvxIntrinsicProperty* TAccessStrategyIP_Base::CheckedProperty(TObject* AIntrinsicProperty) const {
  CheckIntrinsicProperty(AIntrinsicProperty);
  if (!AIntrinsicProperty) return nullptr;
  auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AIntrinsicProperty);
  if (!property) throw EInvalidCast("Invalid class typecast");
  return property;
}

bool TAccessStrategyIP_Base::GetIsValidForReading(TObject* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property && DoGetIsValidForReading(property);
}

bool TAccessStrategyIP_Base::GetIsValidForWriting(TObject* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property && DoGetIsValidForWriting(property);
}

bool TAccessStrategyIP_Base::GetChildrenArePublished(TObject* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property && DoGetChildrenArePublished(property);
}

std::string TAccessStrategyIP_Base::GetAsCommandParam(TObject* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property ? DoGetAsCommandParam(property) : std::string();
}

bool TAccessStrategyIP_Base::DoGetIsValidForReading(TQvxIntrinsicProperty*) const {
  access_strategy_ip_base_detail::RaiseAbstract();
}
bool TAccessStrategyIP_Base::DoGetIsValidForWriting(TQvxIntrinsicProperty*) const {
  access_strategy_ip_base_detail::RaiseAbstract();
}
bool TAccessStrategyIP_Base::DoGetChildrenArePublished(TQvxIntrinsicProperty*) const {
  access_strategy_ip_base_detail::RaiseAbstract();
}
std::string TAccessStrategyIP_Base::DoGetAsCommandParam(TQvxIntrinsicProperty*) const {
  access_strategy_ip_base_detail::RaiseAbstract();
}

void InitializeAccessStrategyIP_Base() {
  RegisterDefaultAccessStrategy(&TAccessStrategyIP_Base::StaticClassType(), false);
}

void FinalizeAccessStrategyIP_Base() { ClearDefaultAccessStrategy(); }

}  // namespace qvx
