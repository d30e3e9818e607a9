#include "objects/AccessStrategyIP_Virtual.h"
#include "core/CachedCast.h"

#include <atomic>

#include "runtime/Exceptions.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace access_strategy_ip_detail {

std::atomic<TAccessStrategyIPClass>& DefaultStrategy() {
  static std::atomic<TAccessStrategyIPClass> strategy{nullptr};
  return strategy;
}

[[noreturn]] void RaiseAbstract() { throw EAbstractError("Abstract Error"); }

}  // namespace access_strategy_ip_detail

const TAccessStrategyIP_Virtual& TAccessStrategyIP_Virtual::StaticClassType() {
  static const TAccessStrategyIP_Virtual info("TAccessStrategyIP_Virtual", nullptr);
  return info;
}

bool TAccessStrategyIP_Virtual::GetIsValidForReading(TObject*) const { access_strategy_ip_detail::RaiseAbstract(); }
bool TAccessStrategyIP_Virtual::GetIsValidForWriting(TObject*) const { access_strategy_ip_detail::RaiseAbstract(); }
bool TAccessStrategyIP_Virtual::GetChildrenArePublished(TObject*) const { access_strategy_ip_detail::RaiseAbstract(); }
std::string TAccessStrategyIP_Virtual::GetAsCommandParam(TObject*) const { access_strategy_ip_detail::RaiseAbstract(); }

bool TAccessStrategyIP_Virtual::AllowEdit(TObject* AIntrinsicProperty) {
  auto* property = CachedDynamicCast<TQvxIntrinsicProperty>(AIntrinsicProperty);
  if (!property || property->ReadOnly()) return false;
  TAccessStrategyIPClass strategy = property->AccessStrategyClass();
  return !strategy || strategy->GetIsValidForWriting(property);
}

void RegisterDefaultAccessStrategy(TAccessStrategyIPClass AClass, bool AForce) {
  if (!AClass && !AForce) return;
  auto& current = access_strategy_ip_detail::DefaultStrategy();
  TAccessStrategyIPClass old = current.load();
  const ClassInfo& root = TAccessStrategyIP_Virtual::StaticClassType();
  if (AForce || !old || AClass->InheritanceDistance(root) >= old->InheritanceDistance(root)) current.store(AClass);
}

TAccessStrategyIPClass GetDefaultAccessStrategy() { return access_strategy_ip_detail::DefaultStrategy().load(); }

void ClearDefaultAccessStrategy() { access_strategy_ip_detail::DefaultStrategy().store(nullptr); }

}  // namespace qvx
