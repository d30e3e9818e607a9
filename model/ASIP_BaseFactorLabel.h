// The access strategy of factor-label references: the value is the referenced
// label's identification, and a write becomes "set <identification> <text>"
// through the interpreter (predicted first, as the default strategy does), so
// editing a label column renames the label.
#pragma once

#include "model/AccessStrategyIP_Default.h"

namespace qvx {

class TASIP_BaseFactorLabel : public TASIP_Default {
  QVX_ACCESS_STRATEGY(TASIP_BaseFactorLabel, TASIP_Default)

public:
  // The identification's comparison; without a label the reference's own.
  int DoCompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const override;
  // The identification's saved value; an empty text without a label.
  TVarRec DoGetValue(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  // The identification; empty without a label.
  std::string DoGetValueText(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  // False without a label.
  bool DoSetValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AValue,
                  TQvxInterpreter_Virtual* AInterpreter) const override;
};

}  // namespace qvx
