// Element filters: a per-element test run over a set of soil elements, the
// accepted elements recorded in a dictionary (by material, by entity state, by
// cluster number, or several filters in turn); and the soil-element filter of
// the cross sections that lets through only the elements of a dictionary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/forces/SoilElemUtils.h"
#include "runtime/Object.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TBaseCrossSection;
class TEntityProxy;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;
class TStateAccessor;

class TElementsFilterBase : public TObject {
public:
  // AFilteredElements (not owned) is the dictionary the filter updates.
  TElementsFilterBase(TElementDictionary* AFilteredElements, bool ARemoveNonIntersectingElements)
      : FFilteredElements(AFilteredElements), FRemoveNonIntersectingElements(ARemoveNonIntersectingElements) {}
  std::string ClassName() const override { return "TElementsFilterBase"; }

  virtual bool PassesFilter(const TSoilElem& AElement) const = 0;
  // Each accepted element is added (or replaced); with the remove flag each
  // rejected one leaves the dictionary. Other entries stay.
  virtual void FilterElements(const std::vector<TSoilElem*>& AElements);

  TElementDictionary& FilteredElements() const { return *FFilteredElements; }

private:
  TElementDictionary* FFilteredElements;
  bool FRemoveNonIntersectingElements;
};

// Accepts the elements whose material is one of the list: the classic
// material with the toggle USE_LEGACY_MATERIALS on, else the framework
// material (an element without cluster has neither).
class TMaterialsElementsFilter : public TElementsFilterBase {
public:
  TMaterialsElementsFilter(TElementDictionary* AFilteredElements, bool ARemoveNonIntersectingElements,
                           std::vector<const TQvxMaterial_Virtual*> AMaterials)
      : TElementsFilterBase(AFilteredElements, ARemoveNonIntersectingElements), FMaterials(std::move(AMaterials)) {}
  TMaterialsElementsFilter(TElementDictionary* AFilteredElements, bool ARemoveNonIntersectingElements,
                           std::vector<const TQvxMaterialX_Virtual*> AMaterialsX)
      : TElementsFilterBase(AFilteredElements, ARemoveNonIntersectingElements), FMaterialsX(std::move(AMaterialsX)) {}
  std::string ClassName() const override { return "TMaterialsElementsFilter"; }
  bool PassesFilter(const TSoilElem& AElement) const override;

private:
  std::vector<const TQvxMaterial_Virtual*> FMaterials;
  std::vector<const TQvxMaterialX_Virtual*> FMaterialsX;
};

// Accepts the elements whose state the accessor reports on.
class TStateAccessorElementsFilter : public TElementsFilterBase {
public:
  TStateAccessorElementsFilter(TElementDictionary* AFilteredElements, bool ARemoveNonIntersectingElements,
                               const TStateAccessor* AStateAccessor)
      : TElementsFilterBase(AFilteredElements, ARemoveNonIntersectingElements), FStateAccessor(AStateAccessor) {}
  std::string ClassName() const override { return "TStateAccessorElementsFilter"; }
  bool PassesFilter(const TSoilElem& AElement) const override;

private:
  const TStateAccessor* FStateAccessor;
};

// Accepts the elements whose cluster number (0 without cluster) is in the list.
class TClustersIDsElementsFilter : public TElementsFilterBase {
public:
  TClustersIDsElementsFilter(TElementDictionary* AFilteredElements, bool ARemoveNonIntersectingElements,
                             std::vector<std::int32_t> AClustersIDs)
      : TElementsFilterBase(AFilteredElements, ARemoveNonIntersectingElements), FClustersIDs(std::move(AClustersIDs)) {}
  std::string ClassName() const override { return "TClustersIDsElementsFilter"; }
  bool PassesFilter(const TSoilElem& AElement) const override;

private:
  std::vector<std::int32_t> FClustersIDs;
};

// Runs its members (owned) in order, each on its own dictionary under its own flag.
class TCompositeElementsFilter : public TElementsFilterBase {
public:
  using TElementsFilterBase::TElementsFilterBase;
  std::string ClassName() const override { return "TCompositeElementsFilter"; }
  bool PassesFilter(const TSoilElem&) const override { return true; }
  void FilterElements(const std::vector<TSoilElem*>& AElements) override;
  std::vector<std::unique_ptr<TElementsFilterBase>>& Filters() { return FFilters; }

private:
  std::vector<std::unique_ptr<TElementsFilterBase>> FFilters;
};

// Keeps in the list (in order) the proxies of the soil clusters the section's
// plane cuts or touches: a cluster stays at the first of its children whose
// elements (updated coordinates) meet the plane; the others leave the list
// (they are not freed). Nothing for no section. EInvalidCast for a proxy
// whose entity is no soil cluster.
void RemoveClustersNotIntersectingCrossSection(std::vector<TEntityProxy*>& AList,
                                               const TBaseCrossSection* ACrossSection);

// Lets a cut see only the elements of the dictionary (not owned; clones share
// it, so its owner keeps it alive while they are in use); the cut visits only
// those.
class TCriteriaSoilElemFilter : public TSoilElemFilter {
public:
  explicit TCriteriaSoilElemFilter(const TElementDictionary* AElements) : FElements(AElements) {}
  // Over elements the filter and its clones keep for as long as any of them lives.
  explicit TCriteriaSoilElemFilter(std::shared_ptr<const TElementDictionary> AElements)
      : FOwnedElements(std::move(AElements)), FElements(FOwnedElements.get()) {}
  std::string ClassName() const override { return "TCriteriaSoilElemFilter"; }
  std::unique_ptr<TSoilElemFilter> Clone() const override {
    return FOwnedElements ? std::make_unique<TCriteriaSoilElemFilter>(FOwnedElements)
                          : std::make_unique<TCriteriaSoilElemFilter>(FElements);
  }
  bool ShouldSkip(const TSoilElem* ASoilElem) const override;
  const std::vector<TSoilElem*>* CandidateElements() const override { return &FElements->Elements(); }
  const TElementDictionary& Elements() const { return *FElements; }

private:
  std::shared_ptr<const TElementDictionary> FOwnedElements;
  const TElementDictionary* FElements;
};

}  // namespace qvx
