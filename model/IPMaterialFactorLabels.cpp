/*
 * Fetches the material factor label list from the owning container at each call instead of storing
 * it.
 */
#include "model/IPMaterialFactorLabels.h"

#include "model/DesignApproachContainer.h"
#include "model/MaterialFactorLabels.h"

namespace qvx {

TQvxObject* TIPMaterialFactorLabels::GetValue() const {
  const auto* container = dynamic_cast<const TDesignApproachContainer*>(Owner());
  return container ? container->MaterialFactorLabels() : nullptr;
}

}  // namespace qvx
