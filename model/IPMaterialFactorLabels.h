// The container's material factor label list, shown as a derived reference.
#pragma once

#include "objects/QvxIPObjects.h"

namespace qvx {

class TIPMaterialFactorLabels : public TIPQvxObjectShownFromOwner {
  QVX_METACLASS(TIPMaterialFactorLabels, TIPQvxObjectShownFromOwner)

public:
  // The owning container's material factor labels; none without such an owner.
  TQvxObject* GetValue() const override;
};

}  // namespace qvx
