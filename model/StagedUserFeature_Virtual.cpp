/*
 * The three members throw EAbstractError when called, so a class whose value sets use them has to
 * override all three.
 */
#include "model/StagedUserFeature_Virtual.h"

namespace qvx {

const TQvxUserFeatureClass* TStagedUserFeature_Virtual::GetParentFeatureClass() const {
  throw EAbstractError("Abstract Error");
}

TStagedIPDeclarationList* TStagedUserFeature_Virtual::GetStagedIPDeclarations() {
  throw EAbstractError("Abstract Error");
}

void TStagedUserFeature_Virtual::SetIPStateBySourceFeature(TQvxIntrinsicProperty*) {
  throw EAbstractError("Abstract Error");
}

}  // namespace qvx
