/*
 * Sorts soil elements into a dictionary by a test that each filter class supplies, drops clusters
 * that a section plane misses, and restricts a cut to the elements of a dictionary. Elements are
 * keyed by GlobalID throughout, so filling the dictionary and the later lookup in ShouldSkip must
 * agree on that number.
 */
#include "features/forces/ElementsFilters.h"

#include <algorithm>

#include "core/HiddenSettings.h"
#include "core/TriangleLocalCoordSystem.h"
#include "core/VectorGeometryDouble.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/EntityStates.h"

namespace qvx {

void TElementsFilterBase::FilterElements(const std::vector<TSoilElem*>& AElements) {
  for (TSoilElem* element : AElements) {
    if (PassesFilter(*element)) FFilteredElements->AddOrSetValue(element);
    else if (FRemoveNonIntersectingElements) FFilteredElements->Remove(element->GlobalID());
  }
}

bool TMaterialsElementsFilter::PassesFilter(const TSoilElem& AElement) const {
  // The toggle picks which list is searched, and each constructor fills just one of them. If the
  // list given does not match the toggle, the other, empty list is searched and no element passes.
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
  // Members that share a dictionary affect each other in order. Over elements 1, 2 and 3, a first
  // filter accepting 1 and 2 followed by a removing filter accepting 2 and 3 leaves 2 and 3.
  for (const std::unique_ptr<TElementsFilterBase>& filter : FFilters) filter->FilterElements(AElements);
}

void RemoveClustersNotIntersectingCrossSection(std::vector<TEntityProxy*>& AList,
                                               const TBaseCrossSection* ACrossSection) {
  if (!ACrossSection) return;
  const TTriangleLocalCoordSystem plane(
      TTriangle3d::Create(ACrossSection->StartPoint(), ACrossSection->EndPoint(), ACrossSection->P3()));
  std::vector<bool> marked(AList.size(), false);
  for (std::size_t i = 0; i < AList.size(); ++i) {
    auto* cluster = dynamic_cast<TSoilClusterEntity*>(AList[i] ? AList[i]->Entity() : nullptr);
    // A null proxy or one without an entity ends here too. Nothing has been erased yet, so the
    // list is unchanged when this throws.
    if (!cluster) throw EInvalidCast("Invalid class typecast");
    const TEntityRegistry& registry = cluster->SharedData()->EntityRegistry();
    bool cut = false;
    for (TEntity* child : cluster->Children()) {
      // One child's elements at a time: a cluster may hold very many.
      if (TSoilElemUtils::AnyElementIntersectsPlane(registry.CreateSoilElementListForEntity(child), plane)) {
        cut = true;
        break;
      }
    }
    // A cluster without children is never found cut and so leaves the list.
    marked[i] = !cut;
  }
  // Erasing from the back keeps the lower indices in step with their marks: with 0 and 2 marked, 2
  // goes first and 0 still names the same proxy.
  for (std::size_t i = AList.size(); i-- > 0;)
    if (marked[i]) AList.erase(AList.begin() + static_cast<std::ptrdiff_t>(i));
}

bool TCriteriaSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const {
  return TSoilElemFilter::ShouldSkip(ASoilElem) || !FElements->ContainsKey(ASoilElem->GlobalID());
}

}  // namespace qvx
