/*
 * Fetches the load factor label list from the owning container at each call instead of storing it.
 */
#include "model/IPLoadFactorLabels.h"

#include "model/DesignApproachContainer.h"
#include "model/LoadFactorLabels.h"

namespace qvx {

TQvxObject* TIPLoadFactorLabels::GetValue() const {
  const auto* container = dynamic_cast<const TDesignApproachContainer*>(Owner());
  return container ? container->LoadFactorLabels() : nullptr;
}

}  // namespace qvx
