// A reference to a factor label (labels of any kind, the null labels included).
// Its access strategy shows and edits the referenced label's identification,
// so a label column of a factor table renames labels; it never re-points the
// reference.
#pragma once

#include "objects/QvxIPObjects.h"

namespace qvx {

class TBaseFactorLabel;

class TIPBaseFactorLabel : public TIPQvxObject {
  QVX_METACLASS(TIPBaseFactorLabel, TIPQvxObject)

public:
  // The referenced label (EInvalidCast when the reference holds another kind of object).
  TBaseFactorLabel* FactorLabel() const;
  void SetFactorLabel(TBaseFactorLabel* AValue);

protected:
  // Inherited, then the factor-label access strategy.
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;
};

}  // namespace qvx
