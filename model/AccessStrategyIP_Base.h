// The access strategies of the calculation model: the base strategy, which
// answers every class-level operation for any property, and the default strategy
// that serves properties without a strategy of their own. Both register as the
// default when the calculation model is initialised; the deeper one,
// TASIP_Default, wins whatever the order.
#pragma once

#include <string>

#include "objects/AccessStrategyIP_Virtual.h"

namespace qvx {

class TAccessStrategyIP_Base : public TAccessStrategyIP_Virtual {
  QVX_ACCESS_STRATEGY(TAccessStrategyIP_Base, TAccessStrategyIP_Virtual)

public:
  // True for an intrinsic property, false for anything else (or nothing).
  bool GetIsValidForReading(TObject* AIntrinsicProperty) const override;
  // True for an intrinsic property that is not read-only.
  bool GetIsValidForWriting(TObject* AIntrinsicProperty) const override;
  // True for a published intrinsic property.
  bool GetChildrenArePublished(TObject* AIntrinsicProperty) const override;
  // The property's name, as commands address it; empty for a non-property.
  std::string GetAsCommandParam(TObject* AIntrinsicProperty) const override;
};

class TASIP_Default : public TAccessStrategyIP_Base {
  QVX_ACCESS_STRATEGY(TASIP_Default, TAccessStrategyIP_Base)
};

// Unit initialisation: registers both strategies as the default (without force).
void InitializeAccessStrategyIP_Base();
// Unit finalisation: no default any more.
void FinalizeAccessStrategyIP_Base();

}  // namespace qvx
