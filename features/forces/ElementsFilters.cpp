#include "features/forces/ElementsFilters.h"

#include <algorithm>

#include "core/HiddenSettings.h"
#include "model/datamodel/EntityStates.h"

namespace qvx {

void TElementsFilterBase::FilterElements(const std::vector<TSoilElem*>& AElements) {
  for (TSoilElem* element : AElements) {
    if (PassesFilter(*element)) FFilteredElements->AddOrSetValue(element);
    else if (FRemoveNonIntersectingElements) FFilteredElements->Remove(element->GlobalID());
  }
}

bool TMaterialsElementsFilter::PassesFilter(const TSoilElem& AElement) const {
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* material = AElement.Material();
    return material && std::find(FMaterials.begin(), FMaterials.end(), material) != FMaterials.end();
  }
  const TQvxMaterialX_Virtual* material = AElement.MaterialX();
  return material && std::find(FMaterialsX.begin(), FMaterialsX.end(), material) != FMaterialsX.end();
}

bool TStateAccessorElementsFilter::PassesFilter(const TSoilElem& AElement) const {
  return FStateAccessor && FStateAccessor->GetState(&AElement);
}

bool TClustersIDsElementsFilter::PassesFilter(const TSoilElem& AElement) const {
  return std::find(FClustersIDs.begin(), FClustersIDs.end(), AElement.ClusterID()) != FClustersIDs.end();
}

void TCompositeElementsFilter::FilterElements(const std::vector<TSoilElem*>& AElements) {
  for (const std::unique_ptr<TElementsFilterBase>& filter : FFilters) filter->FilterElements(AElements);
}

bool TCriteriaSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const {
  return TSoilElemFilter::ShouldSkip(ASoilElem) || !FElements->ContainsKey(ASoilElem->GlobalID());
}

}  // namespace qvx
