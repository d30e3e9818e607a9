/*
 * Supplies what the concrete feature loaders share: the fixed three-step load, access to the
 * phase's structure lists and parameter readers, the chain walk and the exchange of a type's
 * structures. A structure is listed both under its type and in the all-structures list, and the
 * exchange updates the two together.
 */
#include "project/manager/NDMFeatureDataLoader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "loaders/PhaseLoaderData.h"
#include "model/datamodel/Structure.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/SUFPhaseParameterReader.h"

namespace qvx {

using namespace TProjectDB;

TNDMFeatureDataLoader::TNDMFeatureDataLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade,
                                             TPhaseParameterReader* APhaseParameterReader,
                                             TStructureType AStructureType)
    : FPhaseData(APhaseData),
      FFacade(AFacade),
      FStructureType(AStructureType),
      FPhaseParameterReader(APhaseParameterReader) {}

TNDMFeatureDataLoader::~TNDMFeatureDataLoader() = default;

// Root of the class reference chain, hence the null parent. The function-local static is built on
// first use and keeps one address, by which the registry recognises a class.
const TNDMFeatureDataLoaderClass& TNDMFeatureDataLoader::StaticClassType() {
  static const TNDMFeatureDataLoaderClassOf<TNDMFeatureDataLoader> meta("TNDMFeatureDataLoader", nullptr);
  return meta;
}

void TNDMFeatureDataLoader::Load() {
  DoBeforeLoad();
  DoLoad();
  DoAfterLoad();
}

TStructureList* TNDMFeatureDataLoader::StructuresOfType(TStructureType AStructureType) const {
  TStructureList* const* list = FPhaseData.FStructures.Find(AStructureType);
  return list ? *list : nullptr;
}

std::unique_ptr<TSUFPhaseParameterReader> TNDMFeatureDataLoader::OpenReader(const TGUID& AGUID) const {
  return std::make_unique<TSUFPhaseParameterReader>(AGUID, FFacade, FPhaseData.FPhase);
}

// Gives an empty list, not null, when the feature or its mesh entity is missing, so callers may
// dereference the result without a check.
std::unique_ptr<TQvxIntegerList> TNDMFeatureDataLoader::GetNodes(TFMOStagedUserFeature* ASUF,
                                                                 TProjectDBFacade_Abstract& AFacade) {
  auto nodes = std::make_unique<TQvxIntegerList>();
  if (!ASUF || !ASUF->MeshEntity()) return nodes;
  const std::shared_ptr<TFMDMeshEntityComponentData> data = AFacade.GetMeshEntityComponentData(ASUF->MeshEntity());
  const TBlobIterator iterator(data ? data->DataOwningStrategy() : nullptr, diUnsignedInt64, dlNodal);
  std::vector<std::int32_t> values(static_cast<std::size_t>(iterator.Count()));
  for (std::int32_t i = 0; i < iterator.Count(); ++i)
    values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(iterator.ToUnsigned(i));
  nodes->AddArray(values);
  return nodes;
}

void TStructureWithChainDataLoader::DoLoad() {
  TStructureList* list = StructuresOfType(FStructureType);
  if (!list) return;
  const std::int32_t count = list->Count();
  // Empty until the first structure, which is therefore a head whatever its number. Only runs
  // count: chain numbers 4, 4, 7, 4 load the structures at 0, 2 and 3, and the one at 1 takes its
  // values from 0.
  std::optional<std::int32_t> chain;
  TStructure* head = nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    TStructure* structure = list->Items(i);
    if (!chain || structure->ChainNo() != *chain) {
      chain = structure->ChainNo();
      head = structure;
      LoadStructure(*structure);
    } else {
      AssignFromChainHead(*structure, *head);
    }
  }
}

void ReserveRoomFor(TStructureList& AList, std::int32_t AMore) {
  const std::int64_t wanted = static_cast<std::int64_t>(AList.Count()) + AMore;
  if (wanted <= AList.Capacity()) return;
  // With count and capacity both 10, room for 1 more gives 20 and room for 30 more gives 40. The
  // 64-bit arithmetic keeps the doubling from overflowing before the cap at INT32_MAX.
  const std::int64_t grown = std::max<std::int64_t>(wanted, 2 * static_cast<std::int64_t>(AList.Capacity()));
  AList.SetCapacity(static_cast<std::int32_t>(std::min<std::int64_t>(grown, INT32_MAX)));
}

void ReplaceStructures(TStructureType AStructureType, const TStructureList& ACollection, TPhaseLoaderData& APhaseData) {
  if (TStructureList* const* typed = APhaseData.FStructures.Find(AStructureType)) {
    (*typed)->Clear();
    for (std::int32_t i = 0; i < ACollection.Count(); ++i) (*typed)->Add(ACollection.Items(i));
  }
  if (!APhaseData.FAllStructures) return;
  // Removal comes first, or the new structures of this type would go with the old. ACollection
  // must hold none that the all-structures list already owns, as those would be freed here and
  // then added again.
  APhaseData.FAllStructures->RemoveFromList(AStructureType);
  for (std::int32_t i = 0; i < ACollection.Count(); ++i) APhaseData.FAllStructures->Add(ACollection.Items(i));
}

}  // namespace qvx
