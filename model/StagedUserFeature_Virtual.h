// The face of a staged user feature that its per-phase value sets know: the
// class of its source feature, the staged declarations of that class, and how a
// staged property takes the published and read-only flags of its source.
#pragma once

#include "objects/QvxUserFeatures.h"

namespace qvx {

class TStagedIPDeclarationList;

class TStagedUserFeature_Virtual : public TQvxUserFeature {
  QVX_METACLASS(TStagedUserFeature_Virtual, TQvxUserFeature)

public:
  // Abstract here (EAbstractError "Abstract Error"): the class of the source
  // feature (none while there is no source), its staged declarations (none
  // without a source class), and the flags of a staged property.
  virtual const TQvxUserFeatureClass* GetParentFeatureClass() const;
  virtual TStagedIPDeclarationList* GetStagedIPDeclarations();
  virtual void SetIPStateBySourceFeature(TQvxIntrinsicProperty* AIP);
  // A read state of the feature switched to another value set (nothing here).
  virtual void SIPsStateChanged(TObject* ASender) {}
  const TQvxUserFeatureClass* ParentFeatureClass() const { return GetParentFeatureClass(); }
};

}  // namespace qvx
