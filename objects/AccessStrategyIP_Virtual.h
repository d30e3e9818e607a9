// Access strategies of intrinsic properties: class-level rules that say whether a
// property of a given owner may be read or written now, whether its children are
// published, how it is written as a command parameter, whether it has several
// values (across phases) and whether the owner is in staged mode.
//
// A strategy is never instantiated: its class reference (TAccessStrategyIPClass)
// is the one static object of its C++ class, and its operations are the virtual
// members of that object. A strategy class is declared as
//
//   class TMyStrategy : public TAccessStrategyIP_Virtual {
//     QVX_ACCESS_STRATEGY(TMyStrategy, TAccessStrategyIP_Virtual)
//   public:
//     bool GetIsValidForWriting(TObject* AIntrinsicProperty) const override;
//     ...
//   };
//
// The process-wide default strategy serves properties that have none; the most
// derived registered strategy wins whatever the registration order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

namespace qvx {

class TAccessStrategyIP_Virtual : public ClassInfo {
public:
  static const TAccessStrategyIP_Virtual& StaticClassType();

  // Slots 0 to 3 are abstract here: they raise EAbstractError "Abstract Error".
  virtual bool GetIsValidForReading(TObject* AIntrinsicProperty) const;
  virtual bool GetIsValidForWriting(TObject* AIntrinsicProperty) const;
  virtual bool GetChildrenArePublished(TObject* AIntrinsicProperty) const;
  virtual std::string GetAsCommandParam(TObject* AIntrinsicProperty) const;
  virtual bool HasVariousValues(TObject* AIntrinsicProperty, TObject* APhase) const { return false; }
  virtual bool IsInStagedMode() const { return false; }

  // False without a property, for a non-property, for a read-only property;
  // otherwise true without strategy, else the strategy's GetIsValidForWriting.
  static bool AllowEdit(TObject* AIntrinsicProperty);

  // The strategy's number (1 and up), given on the first ask, so that a
  // property can keep it in a few bits in place of the address; 0 once
  // kMaxNumbered strategies have one (such a property keeps the address).
  std::uint16_t Number() const;
  // The strategy of a number that Number() gave.
  static const TAccessStrategyIP_Virtual* ByNumber(std::uint16_t ANumber);
  static constexpr std::uint16_t kMaxNumbered = 1024;

protected:
  using ClassInfo::ClassInfo;

private:
  mutable std::atomic<std::uint16_t> FNumber{0};
};

using TAccessStrategyIPClass = const TAccessStrategyIP_Virtual*;

// With AForce, or without a default, AClass becomes the default; otherwise it
// replaces the default when it is at least as deep below TAccessStrategyIP_Virtual.
void RegisterDefaultAccessStrategy(TAccessStrategyIPClass AClass, bool AForce);
TAccessStrategyIPClass GetDefaultAccessStrategy();
// Unit finalisation: no default any more.
void ClearDefaultAccessStrategy();

}  // namespace qvx

#define QVX_ACCESS_STRATEGY(Class, Parent)                       \
public:                                                          \
  using inherited = Parent;                                      \
  static const Class& StaticClassType() {                        \
    static const Class info(#Class, &Parent::StaticClassType()); \
    return info;                                                 \
  }                                                              \
                                                                 \
protected:                                                       \
  using Parent::Parent;                                          \
                                                                 \
private:
