/*
 * Holds two process-wide stores behind the strategy classes: the current default, and an array
 * that turns small numbers back into strategy addresses. Number fills the array on demand under a
 * lock, while ByNumber reads it without one, which works because a slot is written once and before
 * its number is published. Registration compares class depths to choose the default, and AllowEdit
 * leaves the last word on writing to the property's strategy.
 */
#include "objects/AccessStrategyIP_Virtual.h"
#include "core/CachedCast.h"

#include <array>
#include <atomic>
#include <mutex>

#include "runtime/Exceptions.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace access_strategy_ip_detail {

std::atomic<TAccessStrategyIPClass>& DefaultStrategy() {
  // A function-local static is built on first use, so code that runs while other units initialise
  // finds it ready.
  static std::atomic<TAccessStrategyIPClass> strategy{nullptr};
  return strategy;
}

// The numbered strategies: a number is given once under the lock and published
// before the number itself, so that a reader holding a number finds its entry.
std::array<std::atomic<TAccessStrategyIPClass>, TAccessStrategyIP_Virtual::kMaxNumbered>& NumberedStrategies() {
  static std::array<std::atomic<TAccessStrategyIPClass>, TAccessStrategyIP_Virtual::kMaxNumbered> strategies{};
  return strategies;
}
std::mutex gNumbering;
std::uint16_t gNumbered = 0;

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

std::uint16_t TAccessStrategyIP_Virtual::Number() const {
  if (const std::uint16_t number = FNumber.load(std::memory_order_acquire)) return number;
  using namespace access_strategy_ip_detail;
  std::lock_guard guard(gNumbering);
  // Another thread may have given the number between the first check and the lock; without this
  // second look the strategy would take two slots.
  if (const std::uint16_t number = FNumber.load(std::memory_order_relaxed)) return number;
  if (gNumbered == kMaxNumbered) return 0;
  // The first strategy goes into slot 0 and gets number 1, because 0 means no number.
  NumberedStrategies()[gNumbered].store(this, std::memory_order_release);
  ++gNumbered;
  FNumber.store(gNumbered, std::memory_order_release);
  return gNumbered;
}

const TAccessStrategyIP_Virtual* TAccessStrategyIP_Virtual::ByNumber(std::uint16_t ANumber) {
  if (ANumber == 0 || ANumber > kMaxNumbered) return nullptr;
  return access_strategy_ip_detail::NumberedStrategies()[ANumber - 1].load(std::memory_order_acquire);
}

bool TAccessStrategyIP_Virtual::AllowEdit(TObject* AIntrinsicProperty) {
  auto* property = CachedDynamicCast<TQvxIntrinsicProperty>(AIntrinsicProperty);
  if (!property || property->ReadOnly()) return false;
  TAccessStrategyIPClass strategy = property->AccessStrategyClass();
  return !strategy || strategy->GetIsValidForWriting(property);
}

void RegisterDefaultAccessStrategy(TAccessStrategyIPClass AClass, bool AForce) {
  // Past this line a null AClass comes only with AForce, which clears the default and
  // short-circuits the depth test below before AClass is dereferenced.
  if (!AClass && !AForce) return;
  auto& current = access_strategy_ip_detail::DefaultStrategy();
  TAccessStrategyIPClass old = current.load();
  const ClassInfo& root = TAccessStrategyIP_Virtual::StaticClassType();
  // Equal depth replaces too: a default at depth 2 gives way to a later class at depth 2, but not
  // to one at depth 1.
  if (AForce || !old || AClass->InheritanceDistance(root) >= old->InheritanceDistance(root)) current.store(AClass);
}

TAccessStrategyIPClass GetDefaultAccessStrategy() { return access_strategy_ip_detail::DefaultStrategy().load(); }

void ClearDefaultAccessStrategy() { access_strategy_ip_detail::DefaultStrategy().store(nullptr); }

}  // namespace qvx
