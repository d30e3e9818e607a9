#include "model/AccessStrategyIP_Base.h"

#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace access_strategy_ip_base_detail {
TQvxIntrinsicProperty* AsProperty(TObject* AObject) { return dynamic_cast<TQvxIntrinsicProperty*>(AObject); }
}  // namespace access_strategy_ip_base_detail

bool TAccessStrategyIP_Base::GetIsValidForReading(TObject* AIntrinsicProperty) const {
  return access_strategy_ip_base_detail::AsProperty(AIntrinsicProperty) != nullptr;
}

bool TAccessStrategyIP_Base::GetIsValidForWriting(TObject* AIntrinsicProperty) const {
  const TQvxIntrinsicProperty* property = access_strategy_ip_base_detail::AsProperty(AIntrinsicProperty);
  return property && !property->ReadOnly();
}

bool TAccessStrategyIP_Base::GetChildrenArePublished(TObject* AIntrinsicProperty) const {
  const TQvxIntrinsicProperty* property = access_strategy_ip_base_detail::AsProperty(AIntrinsicProperty);
  return property && property->IsPublished();
}

std::string TAccessStrategyIP_Base::GetAsCommandParam(TObject* AIntrinsicProperty) const {
  const TQvxIntrinsicProperty* property = access_strategy_ip_base_detail::AsProperty(AIntrinsicProperty);
  return property ? property->Name() : std::string();
}

void InitializeAccessStrategyIP_Base() {
  RegisterDefaultAccessStrategy(&TAccessStrategyIP_Base::StaticClassType(), false);
  RegisterDefaultAccessStrategy(&TASIP_Default::StaticClassType(), false);
}

void FinalizeAccessStrategyIP_Base() { ClearDefaultAccessStrategy(); }

}  // namespace qvx
