/*
 * Replaces whatever the inherited initialization left with the not-set marker -1.
 */
#include "model/IPDoubleWithNotSet.h"

namespace qvx {

void TIPDoubleWithNotSet::InitializeValue() {
  inherited::InitializeValue();
  _FValue = NotSetValue;
}

}  // namespace qvx
