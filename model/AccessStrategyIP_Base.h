// The base of the calculation model's access strategies: every public
// class-level operation checks its argument, casts it to an intrinsic property
// (another class raises EInvalidCast) and forwards to a typed Do-operation that
// the concrete strategies implement. No argument answers false or an empty text
// without reaching the Do-operation.
#pragma once

#include <string>

#include "objects/AccessStrategyIP_Virtual.h"

namespace qvx {

class TQvxIntrinsicProperty;

class TAccessStrategyIP_Base : public TAccessStrategyIP_Virtual {
  QVX_ACCESS_STRATEGY(TAccessStrategyIP_Base, TAccessStrategyIP_Virtual)

public:
  bool GetIsValidForReading(TObject* AIntrinsicProperty) const override;
  bool GetIsValidForWriting(TObject* AIntrinsicProperty) const override;
  bool GetChildrenArePublished(TObject* AIntrinsicProperty) const override;
  std::string GetAsCommandParam(TObject* AIntrinsicProperty) const override;

  // A hook run before every cast; nothing here.
  virtual void CheckIntrinsicProperty(TObject* AIntrinsicProperty) const {}

  // Abstract here (EAbstractError "Abstract Error").
  virtual bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  virtual bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  virtual bool DoGetChildrenArePublished(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  virtual std::string DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const;

protected:
  // CheckIntrinsicProperty, then the cast: null for no argument, EInvalidCast
  // "Invalid class typecast" for an object that is no intrinsic property.
  TQvxIntrinsicProperty* CheckedProperty(TObject* AIntrinsicProperty) const;
};

// Unit initialisation: registers the strategy as the default (without force).
void InitializeAccessStrategyIP_Base();
// Unit finalisation: no default any more.
void FinalizeAccessStrategyIP_Base();

}  // namespace qvx
