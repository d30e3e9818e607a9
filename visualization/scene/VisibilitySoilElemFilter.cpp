/*
 * Skips a soil element when the base filter does or when the view's visibility manager hides it;
 * without view data the base filter decides alone, and clones share the view pointer.
 */
#include "visualization/scene/VisibilitySoilElemFilter.h"

#include "visualization/core/ViewVisibility.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

std::unique_ptr<TSoilElemFilter> TSoilVisibilityFilter::Clone() const {
  return std::make_unique<TSoilVisibilityFilter>(FVisualizationData);
}

bool TSoilVisibilityFilter::ShouldSkip(const TSoilElem* ASoilElem) const {
  if (TSoilElemFilter::ShouldSkip(ASoilElem)) return true;
  return FVisualizationData && !IsSoilElemVisible(&FVisualizationData->VisibilityManager(), ASoilElem);
}

}  // namespace qvx
