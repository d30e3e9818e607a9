// The container's load factor label list, shown as a derived reference.
#pragma once

#include "objects/QvxIPObjects.h"

namespace qvx {

class TIPLoadFactorLabels : public TIPQvxObjectShownFromOwner {
  QVX_METACLASS(TIPLoadFactorLabels, TIPQvxObjectShownFromOwner)

public:
  // The owning container's load factor labels; none without such an owner.
  TQvxObject* GetValue() const override;
};

}  // namespace qvx
