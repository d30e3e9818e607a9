// References to design approaches: TIPDesignApproaches shows the container's
// approach list (derived); TIPDesignApproach names one approach, the null
// approach included (declarations allow subclasses).
#pragma once

#include "objects/QvxIPObjects.h"

namespace qvx {

class TDesignApproach;

class TIPDesignApproaches : public TIPQvxObjectShownFromOwner {
  QVX_METACLASS(TIPDesignApproaches, TIPQvxObjectShownFromOwner)

public:
  // The owning container's design approaches; none without such an owner.
  TQvxObject* GetValue() const override;
};

class TIPDesignApproach : public TIPQvxObject {
  QVX_METACLASS(TIPDesignApproach, TIPQvxObject)

public:
  // The referenced approach (EInvalidCast when the reference holds another kind of object).
  TDesignApproach* DesignApproach() const;
};

}  // namespace qvx
