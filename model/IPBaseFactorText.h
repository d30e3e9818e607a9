// The text kind of factor-label identifications (editors and renderers
// recognise identifications by it; it behaves as a plain text).
#pragma once

#include "objects/QvxIPTexts.h"

namespace qvx {

class TIPBaseFactorText : public TIPText {
  QVX_METACLASS(TIPBaseFactorText, TIPText)
};

}  // namespace qvx
